/*
 * Walks a person over the map grid cell by cell, driven by drawing, and draws it from its
 * equipment parts. WalkTo has the path finder plan a way; Show then takes the next cell through
 * StartNextStep and MoveTo, and MovePlayer shifts the area a few pixels per call until the step is
 * complete. The player state, m_bEndOfStep, m_ptStep and m_ptDestination carry the walk from one
 * call to the next. An order given in mid-walk waits in m_ptPending until the current step ends.
 */
#include "GUI/MAP/Persons/MapPlayer.h"

#include <cstdlib>

#include "Engine/UserMessage.h"
#include "Engine/ViewManagerSlot.h"
#include "GUI/Controls/Dialog.h"
#include "GUI/Frame/ChainManager.h"
#include "GUI/Frame/WidgetDrawing.h"
#include "GUI/Frame/WidgetPlatform.h"
#include "GUI/MAP/Equipment/PlayerEquip.h"
#include "GUI/MAP/Manager/MapManager.h"
#include "GUI/MAP/PathFinder.h"
#include "GUI/MAP/Persons/PersonAnimation.h"
#include "GUI/MAP/View/Map.h"
#include "public/Random.h"

const char* const CMapPlayer::kChatter[8] = {
    "干吗用鼠标点我！有鼠标很拽吗？！！",
    "在下云中鹤，乃引擎中人，不想美术偷懒，以致地图太小被困于此！",
    "这地图哪里才是出路呢！放我出去！",
    "别看我斯斯文文的，要是我发功可以千里之外取人首级，别惹我哦！",
    "我十年磨一剑，志在一统武林。",
    "你很烦呢，旁边这么多无聊的人，为什么不去点他们！",
    "虽然这地图这么小，可是我的雄心依旧展翅在千里之外！。。。好感动！",
    "求求你千万别关游戏，虽然是虚拟世界，我们也有生命有理想。",
};
const char* const CMapPlayer::kCallText = "小乖乖来来！到姐姐这边来！";

namespace {

// The cell step of each direction, 0 up and on clockwise.
constexpr POINT kSteps[kPlayerDirections] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// The picture covers 7 x 7 cells; the person stands on its column 3, row 5.
constexpr POINT kDrawFromStand{-3, -5};
constexpr POINT kFirstCell{20, 20};
constexpr int kWalkPixels = 2;
constexpr long kTintRed = 128, kTintGreen = 0, kTintBlue = 128;
// The bubble stands above the person's picture.
constexpr int kBubbleWidth = 128;
constexpr int kBubbleAbove = 50;
constexpr int kBubbleBelow = 70;

// The back-to-front order of the six parts: facing away and sideways to the
// right, and facing the viewer and to the left.
constexpr long kOrderAway[kEquipParts] = {3, 4, 1, 0, 2, 5};
constexpr long kOrderToward[kEquipParts] = {3, 4, 5, 2, 1, 0};

// Every person draws the same animation frame: one counter for all.
struct PersonAnimation
{
    bool started = false;
    uint32_t lastStep = 0;
    long frame = 0;
};

PersonAnimation& Animation()
{
    static PersonAnimation animation;
    return animation;
}

// Gives the index of the step in kSteps, so (1, -1) is 1 and (-1, 0) is 6; a pair that is no
// single step gives 0, up.
int DirectionOf(int dx, int dy)
{
    for (int d = 0; d < kPlayerDirections; ++d)
        if (kSteps[d].x == dx && kSteps[d].y == dy)
            return d;
    return 0;
}

// The cell (-1, -1) stands for no waiting order, and a -1 in either coordinate is enough to count
// as none.
bool IsPending(const POINT& cell)
{
    return cell.x != -1 && cell.y != -1;
}

}  // namespace

void engine::ResetPersonAnimation()
{
    Animation() = PersonAnimation{};
}

CMapPlayer::CMapPlayer() : m_pPathFinder(new CPathFinder)
{
    m_eType = MAP_OBJECT_PERSON;
    m_pfnClick = BeClicked;
    m_EquipList.SetOwner(this);
}

CMapPlayer::~CMapPlayer()
{
    delete m_pPathFinder;
    m_pPathFinder = nullptr;
    engine::DestroySurface(m_pHitImage);
}

bool CMapPlayer::Init(long id, const char* name, QMap* map, void*)
{
    CMapObject::Init(id, name, map, nullptr);
    if (!LoadPerson(0, name))
        return false;
    // LoadPerson lays the area out for cell (0, 0), so the person is put on its first cell before
    // the bubble is placed from that area.
    QuickMove(kFirstCell.x, kFirstCell.y);

    const RECT area = GetRelativeArea();
    delete m_pBubble;
    m_pBubble = new QDialog(area.left, area.top - kBubbleAbove, area.left + kBubbleWidth, area.top + kBubbleBelow,
                            nullptr);
    m_nBubbleOffsetX = 0;
    m_nBubbleOffsetY = kBubbleBelow;
    AfxGetChainManager()->Add(m_pBubble, CHAIN_LAYER_MIDDLE);
    m_pBubble->m_bTrans = true;
    m_pBubble->m_bAutoSize = true;

    // A map without a grid brings up the path finder's error box here, whereas BindMapGrid resets
    // the finder quietly.
    if (UnitSize() > 0)
        m_pPathFinder->SetMapData(m_pMap->GetWidth() / UnitSize(), m_pMap->GetHeight() / UnitSize(),
                                  reinterpret_cast<unsigned char*>(m_pMap->GetMapInfo()));
    InitRand();
    m_nDirection = Rand(0, kPlayerDirections - 1);

    // The hit test reads the person's picture, the size of the body's
    // first picture; without one nothing of the person can be hit.
    engine::DestroySurface(m_pHitImage);
    // Forgets which state the hit picture was drawn for, so that Show, which compares it with the
    // current state, fills the new picture.
    m_eHitState = PLAYER_NO_STATE;
    CPlayerEquip* body = m_EquipList.GetEquip(0);
    CVIEWMANAGE* view = AfxGetViewManager();
    if (body && view && body->GetWidth() > 0 && body->GetHeight() > 0)
        m_pHitImage = view->CreateSurface(body->GetWidth(), body->GetHeight(), SURFACE_STYLE_DIB);
    return true;
}

void CMapPlayer::BindMapGrid()
{
    const int unit = UnitSize();
    if (!m_pMap || unit <= 0)
        return;
    // A map without a grid leaves nothing to walk on, quietly.
    if (!m_pMap->GetMapInfo())
    {
        // After the reset GetNextPoint returns 0, so a walk under way ends at the next
        // StartNextStep.
        m_pPathFinder->Reset();
        return;
    }
    m_pPathFinder->SetMapData(m_pMap->GetWidth() / unit, m_pMap->GetHeight() / unit,
                              reinterpret_cast<unsigned char*>(m_pMap->GetMapInfo()));
    // The way was planned on the grid that went: a walk goes on over the
    // new one, from the cell it stands on or, during a step, from the cell
    // the step reaches.
    if (!IsMoving())
        return;
    // Between steps the way is planned at once. During a step the destination is stored as the
    // pending order, which MovePlayer takes up on reaching the cell. An order already waiting is
    // newer and stays, and a step that ends on the destination needs no further way.
    if (m_bEndOfStep)
        ResumeWalk();
    else if (!IsPending(m_ptPending) && (m_ptStep.x != m_ptDestination.x || m_ptStep.y != m_ptDestination.y))
        m_ptPending = m_ptDestination;
}

void CMapPlayer::ResumeWalk()
{
    // Forced, because the person still counts as walking and the order would otherwise only be
    // stored as pending. A refusal, for instance when it already stands on the destination, ends
    // the walk as an arrival.
    if (WalkTo(m_ptDestination.x, m_ptDestination.y, true))
        return;
    m_ePlayerState = PLAYER_STAND;
    OnArriveTarget(true);
}

bool CMapPlayer::LoadPerson(long personId, const char*)
{
    const int unit = UnitSize();
    m_ptNow = {0, 0};
    m_ptDraw = kDrawFromStand;
    // With 32-pixel cells this is left -96, top -160, right 128 and bottom 64: the 7 x 7 cell
    // picture around a person standing on cell (0, 0).
    m_rcArea = {kDrawFromStand.x * unit, kDrawFromStand.y * unit, (kDrawFromStand.x + 7) * unit,
                (kDrawFromStand.y + 7) * unit};
    for (long part = 0; part < kEquipParts; ++part)
        AddEquip(personId, 0, part);
    return true;
}

bool CMapPlayer::AddEquip(long personId, long kind, long part)
{
    auto* equip = new CPlayerEquip;
    equip->Init(personId, kind, part, PIXEL(kTintRed, kTintGreen, kTintBlue));
    // A part the list accepts stays with the list; only a refused one is deleted here.
    if (!m_EquipList.AddEquip(equip))
    {
        delete equip;
        return false;
    }
    return true;
}

bool CMapPlayer::DelEquip(long part)
{
    return m_EquipList.DelEquip(part);
}

bool CMapPlayer::QuickMove(int column, int row)
{
    // The base version is named explicitly: it puts the person on the cell at once, while
    // CMapPlayer::MoveTo would only begin a step.
    CMapObject::MoveTo(column, row);
    m_bEndOfStep = true;
    return true;
}

void CMapPlayer::OnArriveTarget(bool) {}

POINT CMapPlayer::GetNextDrawPoint() const
{
    // The cell the picture's top-left corner must reach: with an offset of (-3, -5) and a step to
    // (21, 20) it is (18, 15).
    const POINT offset = GetDrawPointOffset();
    return {offset.x + m_ptStep.x, offset.y + m_ptStep.y};
}

// True only when a new way has been set up. False also covers an order stored for later, a person
// already on the cell and a cell outside the grid. A forced call plans from m_ptNow even while
// walking, so it belongs between steps, when that is the cell the picture stands on.
bool CMapPlayer::WalkTo(int column, int row, bool force)
{
    if (m_pMap && m_pMap->GetMySelf() == this)
        m_pMap->EnableAutoScroll(true);
    if (m_ptNow.x == column && m_ptNow.y == row)
        return false;
    if (m_ePlayerState == PLAYER_WALK && !force)
    {
        // A later order overwrites one still waiting, and whether its cell lies on the grid is
        // checked only when it is taken up.
        m_ptPending = {column, row};
        return false;
    }
    if (!m_pPathFinder->FindPath(m_ptNow, {column, row}))
        return false;
    // Set only after the search succeeded, so that after a failed one ResumeWalk still has the old
    // destination to plan for.
    m_ptDestination = {column, row};
    POINT standing;
    m_pPathFinder->GetNextPoint(standing);  // the way starts on the standing cell
    m_ePlayerState = m_eMoveState;
    m_bEndOfStep = true;
    m_ptPending = {-1, -1};
    return true;
}

// Only sets the step up: m_ptNow stays on the old cell until MovePlayer has moved the picture the
// whole way. Diagonal neighbours count as one cell away.
bool CMapPlayer::MoveTo(int column, int row)
{
    const int dx = column - m_ptNow.x;
    const int dy = row - m_ptNow.y;
    if (dx == 0 && dy == 0)
        return true;
    if (std::abs(dx) > 1 || std::abs(dy) > 1)
    {
        engine::ShowMessageBox(nullptr, "不能一次移动跨越一格的范围", "", engine::kBoxOk);
        return false;
    }
    m_nDirection = DirectionOf(dx, dy);
    m_ptStep = {column, row};
    m_ePlayerState = m_eMoveState;
    m_bEndOfStep = false;
    return true;
}

void CMapPlayer::MovePlayer(int pixels)
{
    const int unit = UnitSize();
    // The end of a step is found by an exact match of the area's corner, so the pixels must divide
    // the cell size. On a 32-pixel cell, 2 arrives after 16 calls, while 5 would go from 30 to 35
    // and miss it.
    if (pixels == 0 || unit <= 0 || unit % pixels != 0)
        return;
    if (m_nDirection >= 0 && m_nDirection < kPlayerDirections)
    {
        const POINT step = kSteps[m_nDirection];
        m_rcArea.left += step.x * pixels;
        m_rcArea.right += step.x * pixels;
        m_rcArea.top += step.y * pixels;
        m_rcArea.bottom += step.y * pixels;
    }
    const POINT next = GetNextDrawPoint();
    if (m_rcArea.left != next.x * unit || m_rcArea.top != next.y * unit)
        return;

    QuickMove(m_ptStep.x, m_ptStep.y);
    if (m_ptStep.x == m_ptDestination.x && m_ptStep.y == m_ptDestination.y)
    {
        // The state changes before OnArriveTarget, so that a WalkTo called from there plans at
        // once instead of being stored as pending.
        m_ePlayerState = PLAYER_STAND;
        OnArriveTarget(true);
    }
    m_bEndOfStep = true;
    if (!IsPending(m_ptPending))
        return;
    // An order given during the step: taken once, from the cell reached.
    const POINT pending = m_ptPending;
    m_ptPending = {-1, -1};
    if (pending.x == m_ptNow.x && pending.y == m_ptNow.y)
    {
        // Arrived there already, or the walk ends here.
        if (IsMoving())
        {
            m_ptDestination = pending;
            m_ePlayerState = PLAYER_STAND;
            OnArriveTarget(true);
        }
        return;
    }
    // A failed search took the old way from the path finder: it is found
    // again, so the old walk goes on.
    if (!WalkTo(pending.x, pending.y, true) && IsMoving())
        ResumeWalk();
}

void CMapPlayer::StartNextStep()
{
    POINT next;
    if (m_pPathFinder->GetNextPoint(next))
    {
        MoveTo(next.x, next.y);
        return;
    }
    // The way can run out short of the destination, when straight stepping has met a cell of value
    // 1; that too is reported as an arrival.
    m_ePlayerState = PLAYER_STAND;
    OnArriveTarget(true);
}

long CMapPlayer::AnimationFrame()
{
    PersonAnimation& animation = Animation();
    const uint32_t now = engine::WidgetTime();
    if (!animation.started)
    {
        animation.started = true;
        animation.lastStep = now;
    }
    // The first person whose delay has passed steps the shared counter and restarts the time, so
    // those drawn right after it find the step already made. The state indexes the delays, hence
    // the range check in Show before this call.
    if (now - animation.lastStep >= static_cast<uint32_t>(m_nFrameDelay[m_ePlayerState]))
    {
        ++animation.frame;
        animation.lastStep = now;
    }
    // The frames of the part numbered as the state; none: frame 0.
    CPlayerEquip* equip = m_EquipList.GetEquip(m_ePlayerState);
    const long frames = equip ? equip->GetFrameNumber() : 0;
    // The wrap acts on the shared counter, so a person with fewer frames sends the others back to
    // frame 0 as well.
    if (animation.frame >= frames)
        animation.frame = 0;
    return animation.frame;
}

// The result is one static array shared by all persons: the next call overwrites it, so it must be
// used before another person is sorted. An unknown direction returns the order of the last call.
long* CMapPlayer::SortEquipByDirection(int direction)
{
    // Starts in a valid order, so an unknown direction never sorts the
    // layers into copies of one part.
    static long order[kEquipParts] = {3, 4, 1, 0, 2, 5};
    const long* chosen = nullptr;
    if ((direction >= 0 && direction <= 3) || direction == 7)
        chosen = kOrderAway;
    else if (direction >= 4 && direction <= 6)
        chosen = kOrderToward;
    if (chosen)
        for (int i = 0; i < kEquipParts; ++i)
            order[i] = chosen[i];
    return order;
}

void CMapPlayer::DrawHitTestImage(long frame, bool alpha)
{
    if (!m_pHitImage)
        return;
    // Filled with the transparent key first, so pixels no part covers do not count as hits. The
    // parts are drawn at (0, 0) because IsPointed reads the picture relative to the area's corner.
    engine::FillWithKey(m_pHitImage);
    m_EquipList.Show(m_pHitImage, 0, 0, m_ePlayerState, m_nDirection, frame, alpha, false);
    m_eHitState = m_ePlayerState;
}

void CMapPlayer::Show(SURFACE* target, bool alpha)
{
    // The next step begins before the movement below, so the same call already shifts the picture
    // and the walk does not pause between cells.
    if (m_bEndOfStep && m_ePlayerState == PLAYER_WALK)
        StartNextStep();
    if (m_ePlayerState < PLAYER_STAND || m_ePlayerState > PLAYER_ACTION3)
        return;
    if (m_ePlayerState == PLAYER_WALK)
        MovePlayer(kWalkPixels);
    // Read after MovePlayer, which changes the area, so that the sprite, bubble and parts are
    // placed where the person is now.
    const RECT relative = GetRelativeArea();
    Move(relative.left, relative.top);

    const long frame = AnimationFrame();
    m_EquipList.SortEquip(SortEquipByDirection(m_nDirection));
    // The hit picture keeps the frame and direction it was drawn with until the state changes.
    if (m_ePlayerState != m_eHitState)
        DrawHitTestImage(frame, alpha);
    m_EquipList.Show(target, relative.left, relative.top, m_ePlayerState, m_nDirection, frame, alpha, m_bHighLight);
}

void CMapPlayer::ReDraw(SURFACE* target, bool alpha)
{
    CMapObject::Show(target, alpha);
}

bool CMapPlayer::IsPointed(int x, int y)
{
    RECT area;
    if (!IsShownAt(x, y, area) || !m_pHitImage)
        return false;
    return m_pHitImage->GetPixel(x - area.left, y - area.top) != COLOR_KEY;
}

void CMapPlayer::BeClicked(void* person)
{
    // A void pointer may only go back to the type it was made from, so callers must pass a
    // CMapObject pointer; the step down to CMapPlayer comes second.
    auto* clicked = static_cast<CMapPlayer*>(static_cast<CMapObject*>(person));
    if (clicked->GetType() != MAP_OBJECT_OTHER_PERSON)
        return;
    InitRand();
    if (clicked->m_pBubble)
        clicked->m_pBubble->SetContent(kChatter[Rand(0, 7)], nullptr);
    QMap* map = AfxGetMapManager()->GetCurMap();
    CMapPlayer* me = map ? map->GetMySelf() : nullptr;
    if (!me)
        return;
    if (me->m_pBubble)
        me->m_pBubble->SetContent(kCallText, nullptr);
    // Another click within the five seconds restarts timer 1, as SetTimer keeps one entry per id.
    me->SetTimer(1, 5000);
    const POINT beside = me->GetNowPoint();
    // The target is the cell diagonally below and to the right, (21, 21) for a player on (20, 20).
    // Unforced, so a person already walking finishes its step first.
    clicked->WalkTo(beside.x + 1, beside.y + 1, false);
}
