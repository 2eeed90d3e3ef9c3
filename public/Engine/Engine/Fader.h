// Screen transitions: an image arrives on a target surface over successive
// frames. The client initialises a fader with the image, the target, the
// region and the effect, then calls Draw once per frame before presenting
// it, until Draw returns 0. One fader serves one transition.
//
// Effects 1 to 8 are transitions (cross-fade, roll down, fade from white,
// horizontal and vertical blinds, sliding rows, melting columns, mosaic out
// and in). Effects 10 and 20 to 23 are endless fields of small particle
// images (falling, drifting, floating, flying right or left) that never
// return 0: the client stops calling. Each particle effect keeps its
// particles process-wide, so a later fader with the same effect continues
// the same field.
#pragma once

#include "Engine/Surface.h"

struct stParticle
{
    float x;
    float y;
    float xSpeed;
    float ySpeed;
    int set;
    int opacity;
    int frame;
    int active;
};

class ENGINE_API CFader
{
public:
    CFader();
    CFader(const CFader&) = delete;
    CFader& operator=(const CFader&) = delete;
    ~CFader();

    // Only the particle effects use the speed: its size, at most 100, is
    // the number of particles. Effects 1 and 8 keep the target's region as
    // it is now.
    void Initialize(SURFACE* image, SURFACE* target, int x, int y, int width, int height, int effect, int speed);
    // One step: 1 while the effect goes on, 0 when it has ended (and for an
    // effect number that does not exist).
    int Draw();
    // Loads the particle images "<name><set><frame>" (sets 0 to 3, frames 0
    // to 4) from the pack resources; the name must have 8 characters.
    bool LoadParticle(char* name);

    int GetParticleCount() const { return m_nParticleCount; }

    // For tests: every particle field back to its state at load time.
    static void ResetParticleFields();

protected:
    // At (x, y) on the target: opacity 30 or more as a plain blit, less
    // translucent.
    void DrawPraticle(SURFACE* target, int x, int y, int set, int frame, int opacity);

private:
    static constexpr int kSets = 4;
    static constexpr int kFrames = 5;

    int Fader1();
    int Fader2();
    int Fader3();
    int Fader4();
    int Fader5();
    int Fader6();
    int Fader7();
    int Fader8();
    int Fader10();
    int Fader20();
    int Fader21();
    int Fader22(int toTheRight);
    int Fader23();
    int FallingField(int effect);
    void FullBlit();
    void DrawParticle(const stParticle& particle, int opacity);

    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nEffect = 0;
    int m_nStepA = 0;
    int m_nParticleCount = 0;
    int m_nStepB = 0;
    int* m_pColumnOffsets = nullptr;
    int m_nSets = 0;
    SURFACE* m_pParticles[kSets][kFrames] = {};
    SURFACE* m_pImage = nullptr;
    SURFACE* m_pTarget = nullptr;
    SURFACE* m_pSaved = nullptr;
    int m_bMosaicIn = 0;
};
