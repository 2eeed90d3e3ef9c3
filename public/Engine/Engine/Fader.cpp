#include "Engine/Fader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "Engine/DisplayServices.h"

namespace {

constexpr int kMaxParticles = 100;
// The PSD style of the view manager's loader, tried when a particle image
// is not a packed image.
constexpr auto kPsdStyle = static_cast<SURFACE_STYLE>(4);

// One particle effect's field, shared by every fader that runs it.
struct ParticleField
{
    stParticle particles[kMaxParticles];
    int frameCounter;
    bool started;
};

ParticleField g_falling;    // effect 10
ParticleField g_drifting;   // effect 20
ParticleField g_floating;   // effect 21
ParticleField g_flying;     // effects 22 and 23

// The runtime's generator modulo k.
int Random(int k)
{
    return std::rand() % k;
}

// A random place along a side of the field (0 on an empty side).
float RandomPlace(int side)
{
    return static_cast<float>(Random(side > 0 ? side : 1));
}

// A random change of speed: (random mod 2 * half - half) divided by
// (random mod range + base).
float RandomNudge(int half, int range, int base)
{
    const int numerator = Random(2 * half) - half;
    return static_cast<float>(numerator) / static_cast<float>(Random(range) + base);
}

// Starts the field on its first run in the process.
bool StartField(ParticleField& field)
{
    if (field.started)
        return false;
    std::memset(field.particles, 0, sizeof field.particles);
    field.frameCounter = 0;
    field.started = true;
    return true;
}

// The frame steps when the field's counter is a multiple of a random
// period of 1 to `periods`; the counter then grows.
void StepFrame(ParticleField& field, stParticle& particle, int periods)
{
    if (field.frameCounter % (Random(periods) + 1) == 0)
        particle.frame = (particle.frame + 1) % 5;
    ++field.frameCounter;
}

// A speed whose integer part is above 5 in size stops.
void LimitSpeed(float& speed)
{
    if (std::abs(static_cast<int>(speed)) > 5)
        speed = 0;
}

DRAW_FX Effect(int code)
{
    DRAW_FX fx{};
    fx.nEffect = code;
    return fx;
}

}  // namespace

CFader::CFader() = default;

CFader::~CFader()
{
    delete[] m_pColumnOffsets;
    delete m_pSaved;
    for (auto& set : m_pParticles)
        for (SURFACE* image : set)
            delete image;
}

void CFader::Initialize(SURFACE* image, SURFACE* target, int x, int y, int width, int height, int effect, int speed)
{
    m_pImage = image;
    m_pTarget = target;
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nHeight = height;
    m_nEffect = effect;
    const long long count = speed < 0 ? -static_cast<long long>(speed) : speed;
    m_nParticleCount = static_cast<int>(count < kMaxParticles ? count : kMaxParticles);
    m_bMosaicIn = 0;
    if (effect == 7)
    {
        delete[] m_pColumnOffsets;
        m_pColumnOffsets = new int[width > 1 ? width / 2 : 1]();
    }
    if (effect == 1 || effect == 8)
    {
        delete m_pSaved;
        m_pSaved = engine::GetDisplayServices().createSurface(width, height, SURFACE_STYLE_DIB);
        if (m_pTarget && m_pSaved)
            m_pTarget->Blit(m_pSaved, x, y, 0, 0, width, height);
    }
}

int CFader::Draw()
{
    if (!m_pImage || !m_pTarget)
        return 0;
    switch (m_nEffect)
    {
    case 1: return Fader1();
    case 2: return Fader2();
    case 3: return Fader3();
    case 4: return Fader4();
    case 5: return Fader5();
    case 6: return Fader6();
    case 7: return Fader7();
    case 8: return Fader8();
    case 10: return Fader10();
    case 20: return Fader20();
    case 21: return Fader21();
    case 22: return Fader22(1);
    case 23: return Fader23();
    default: return 0;
    }
}

void CFader::FullBlit()
{
    m_pImage->Blit(m_pTarget, 0, 0, m_nX, m_nY, m_nWidth, m_nHeight);
}

// Cross-fade: 31 translucent steps over the region as it was, then the image.
int CFader::Fader1()
{
    if (m_pSaved)
        m_pSaved->Blit(m_pTarget, 0, 0, m_nX, m_nY, m_nWidth, m_nHeight);
    DRAW_FX fx = Effect(FX_TRANS);
    fx.nAlpha = m_nStepA;
    m_pImage->Blit(m_pTarget, m_nX, m_nY, fx);
    if (m_nStepA++ > 30)
    {
        FullBlit();
        return 0;
    }
    return 1;
}

// Roll down: the rows shown so far, and the next row stretched to the bottom.
int CFader::Fader2()
{
    const int n = m_nStepB;
    m_pImage->Blit(m_pTarget, 0, 0, m_nX, m_nY, m_nWidth, n);
    for (int i = 0; i < m_nHeight - n; ++i)
        m_pImage->Blit(m_pTarget, 0, n, m_nX, m_nY + n + i, m_nWidth, 1);
    m_nStepB += 4;
    if (m_nStepB > m_nHeight)
    {
        FullBlit();
        return 0;
    }
    return 1;
}

// Fade in from white.
int CFader::Fader3()
{
    if (m_nStepB++ > 31)
        return 0;
    DRAW_FX fill = Effect(FX_FILL);
    fill.clrFill = 0x7FFF;
    m_pTarget->Blit(m_pTarget, 0, 0, fill);
    DRAW_FX fx = Effect(FX_TRANS);
    fx.nAlpha = m_nStepB;
    m_pImage->Blit(m_pTarget, m_nX, m_nY, fx);
    return 1;
}

// Horizontal blinds: every band of 20 rows grows by one row per step.
int CFader::Fader4()
{
    for (int i = 0; i < m_nHeight / 20; ++i)
        m_pImage->Blit(m_pTarget, 0, 20 * i, m_nX, m_nY + 20 * i, m_nWidth, m_nStepB);
    if (m_nStepB++ >= 21)
    {
        FullBlit();
        return 0;
    }
    return 1;
}

// Vertical blinds: every band of 20 columns grows by one column per step.
int CFader::Fader5()
{
    for (int i = 0; i < m_nWidth / 20; ++i)
        m_pImage->Blit(m_pTarget, 20 * i, 0, m_nX + 20 * i, m_nY, m_nStepB, m_nHeight);
    if (m_nStepB++ >= 21)
    {
        FullBlit();
        return 0;
    }
    return 1;
}

// Even rows slide in from the left, odd rows from the right.
int CFader::Fader6()
{
    m_nStepB += 20;
    const int n = m_nStepB;
    for (int i = 0; i < m_nHeight / 2; ++i)
    {
        m_pImage->Blit(m_pTarget, 0, 2 * i, m_nX - m_nWidth + n, m_nY + 2 * i, m_nWidth, 1);
        m_pImage->Blit(m_pTarget, 0, 2 * i + 1, m_nX + m_nWidth - n, m_nY + 2 * i + 1, m_nWidth, 1);
    }
    if (n > m_nWidth)
    {
        FullBlit();
        return 0;
    }
    return 1;
}

// Melting columns: pairs of columns drop in at random speeds.
int CFader::Fader7()
{
    bool done = true;
    for (int c = 0; c < m_nWidth / 2; ++c)
    {
        int& offset = m_pColumnOffsets[c];
        offset += 6 + Random(8);
        if (offset > m_nHeight)
            offset = m_nHeight;
        m_pImage->Blit(m_pTarget, 2 * c, 0, m_nX + 2 * c, m_nY + offset - m_nHeight, 2, m_nHeight);
        done = done && offset == m_nHeight;
    }
    return done ? 0 : 1;
}

// Mosaic: the region as it was dissolves into ever larger blocks, then the
// image comes out of them.
int CFader::Fader8()
{
    DRAW_FX fx = Effect(FX_MOSAIC);
    if (!m_bMosaicIn)
    {
        if (m_nStepB++ > 50)
            m_bMosaicIn = 1;
        fx.nMosaic = m_nStepB + 1;
        if (m_pSaved)
            m_pSaved->Blit(m_pTarget, m_nX, m_nY, fx);
        return 1;
    }
    if (m_nStepB-- < 1)
        return 0;
    fx.nMosaic = m_nStepB;
    m_pImage->Blit(m_pTarget, m_nX, m_nY, fx);
    return 1;
}

void CFader::DrawParticle(const stParticle& particle, int opacity)
{
    DrawPraticle(m_pTarget, static_cast<int>(particle.x), static_cast<int>(particle.y), particle.set, particle.frame,
                 opacity);
}

int CFader::Fader10()
{
    return FallingField(10);
}

int CFader::Fader20()
{
    return FallingField(20);
}

// Particles are born at the top, fall (swaying for effect 10, drifting
// slightly for 20), stop somewhere in the lowest third and fade out there.
int CFader::FallingField(int effect)
{
    if (m_nSets == 0)
        return 1;
    ParticleField& field = effect == 10 ? g_falling : g_drifting;
    StartField(field);
    const int width = m_pImage->GetWidth();
    const int height = m_pImage->GetHeight();
    for (int i = 0; i < m_nParticleCount; ++i)
    {
        stParticle& p = field.particles[i];
        if (!p.active && p.opacity == 0)
        {
            if (Random(40) != 0)
                continue;
            p.x = RandomPlace(width);
            p.y = 0;
            p.xSpeed = 0;
            p.ySpeed = static_cast<float>(Random(20) + 10) / 6;
            p.active = 1;
            p.opacity = Random(26) + 6;
            p.frame = Random(5);
            p.set = Random(m_nSets);
        }
        else if (!p.active)
        {
            DrawParticle(p, p.opacity);
            p.opacity -= Random(4);
            if (p.opacity < 0)
                p.opacity = 0;
        }
        else
        {
            p.ySpeed += static_cast<float>(Random(30) - 10) * 0.0001f;
            if (p.ySpeed < 0)
                p.ySpeed = -p.ySpeed;
            p.y += p.ySpeed;
            if (effect == 10)
                p.xSpeed += RandomNudge(10, 100, 10);
            else
                p.xSpeed += static_cast<float>(Random(20) - 10) * 0.0001f;
            p.x += p.xSpeed;
            StepFrame(field, p, 5);
            DrawParticle(p, p.opacity);
            if (p.y > height - height / 3 && Random(26) == 0)
                p.active = 0;
        }
    }
    return 1;
}

// Particles float over the whole field, turning now and then, wrapping at
// its edges.
int CFader::Fader21()
{
    if (m_nSets == 0)
        return 1;
    const int width = m_pImage->GetWidth();
    const int height = m_pImage->GetHeight();
    ParticleField& field = g_floating;
    if (StartField(field))
        for (stParticle& p : field.particles)
        {
            p.x = RandomPlace(width);
            p.y = RandomPlace(height);
            p.xSpeed = static_cast<float>(Random(20) - 10) / 6;
            p.ySpeed = static_cast<float>(Random(20) - 10) / 6;
            p.opacity = Random(26) + 6;
            p.frame = Random(5);
            p.set = Random(m_nSets);
        }
    for (int i = 0; i < m_nParticleCount; ++i)
    {
        stParticle& p = field.particles[i];
        p.ySpeed += RandomNudge(20, 10000, 100);
        p.y += p.ySpeed;
        p.xSpeed += RandomNudge(20, 10000, 100);
        p.x += p.xSpeed;
        if (Random(300) == 0)
        {
            p.xSpeed = -p.xSpeed;
            p.ySpeed = -p.ySpeed;
        }
        if (Random(299) == 0)
            p.xSpeed = -p.xSpeed;
        if (Random(298) == 0)
            p.ySpeed = -p.ySpeed;
        LimitSpeed(p.xSpeed);
        LimitSpeed(p.ySpeed);
        StepFrame(field, p, 4);
        if (p.x > width)
            p.x = 0;
        if (p.y > height)
            p.y = 0;
        if (p.x < 0)
            p.x = static_cast<float>(width);
        if (p.y < 0)
            p.y = static_cast<float>(height);
        DrawParticle(p, p.opacity);
    }
    return 1;
}

// Particles fly across the field, to the right or to the left, bouncing
// between its top and row 360.
int CFader::Fader22(int toTheRight)
{
    if (m_nSets == 0)
        return 1;
    const int width = m_pImage->GetWidth();
    const int height = m_pImage->GetHeight();
    ParticleField& field = g_flying;
    if (StartField(field))
        for (stParticle& p : field.particles)
        {
            p.y = RandomPlace(height);
            p.x = toTheRight ? 0.0f : static_cast<float>(width);
            p.xSpeed = static_cast<float>(Random(40)) / 6;
            p.ySpeed = static_cast<float>(Random(20) - 10) / 6;
            p.frame = Random(5);
            p.set = Random(m_nSets);
        }
    for (int i = 0; i < m_nParticleCount; ++i)
    {
        stParticle& p = field.particles[i];
        p.ySpeed += RandomNudge(20, 10000, 100);
        p.y += p.ySpeed;
        p.xSpeed += RandomNudge(20, 100, 10);
        if (p.xSpeed < 0)
            p.xSpeed = -p.xSpeed;
        p.x += toTheRight ? p.xSpeed : -p.xSpeed;
        if (Random(121) == 0)
            p.ySpeed = -p.ySpeed;
        LimitSpeed(p.xSpeed);
        LimitSpeed(p.ySpeed);
        StepFrame(field, p, 2);
        if (p.y > 360 || p.y < 0)
            p.ySpeed = -p.ySpeed;
        if (!toTheRight && p.x < 0)
            p.x = static_cast<float>(width);
        if (toTheRight && p.x > width)
            p.x = 0;
        DrawParticle(p, 32);
    }
    return 1;
}

int CFader::Fader23()
{
    return Fader22(0);
}

void CFader::DrawPraticle(SURFACE* target, int x, int y, int set, int frame, int opacity)
{
    if (set < 0 || set >= kSets || frame < 0 || frame >= kFrames || !target)
        return;
    SURFACE* image = m_pParticles[set][frame];
    if (!image)
        return;
    if (opacity >= 30)
    {
        image->Blit(target, x, y);
        return;
    }
    DRAW_FX fx = Effect(FX_TRANS);
    fx.nAlpha = opacity;
    image->Blit(target, x, y, fx);
}

bool CFader::LoadParticle(char* name)
{
    if (!name || std::strlen(name) != 8)
        return false;
    const engine::DisplayServices& display = engine::GetDisplayServices();
    m_nSets = 0;
    for (int s = 0; s < kSets; ++s)
    {
        for (int f = 0; f < kFrames; ++f)
        {
            char id[16];
            std::snprintf(id, sizeof id, "%s%1d%1d", name, s, f);
            delete m_pParticles[s][f];
            m_pParticles[s][f] = display.loadSurface(id, SURFACE_STYLE_DIB);
            if (!m_pParticles[s][f])
                m_pParticles[s][f] = display.loadSurface(id, kPsdStyle);
        }
        if (m_pParticles[s][0])
            ++m_nSets;
    }
    return true;
}

void CFader::ResetParticleFields()
{
    for (ParticleField* field : {&g_falling, &g_drifting, &g_floating, &g_flying})
        std::memset(field, 0, sizeof *field);
}
