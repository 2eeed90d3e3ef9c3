// A person on the map: a map object drawn from six equipment layers, facing
// one of eight directions, walking cell by cell along a path found on the
// map grid in steps of a few pixels a frame, animated by its state, with a
// speech bubble, and clicked like any map object.
#pragma once

#include <cstdint>

#include "GUI/MAP/Equipment/EquipList.h"
#include "GUI/MAP/Objects/MapObject.h"

class CPathFinder;

enum enPlayerState : int32_t
{
    PLAYER_STAND = 0,
    PLAYER_WALK = 1,
    PLAYER_ACTION2 = 2,
    PLAYER_ACTION3 = 3,
    PLAYER_NO_STATE = -1,  // the hit-test image was never drawn
};

// Directions: 0 up, then clockwise to 7 up-left (screen y grows down).
constexpr int kPlayerDirections = 8;
constexpr int kEquipParts = 6;

class ENGINE_API CMapPlayer : public CMapObject, public CEquipWearer
{
public:
    CMapPlayer();
    ~CMapPlayer() override;

    // One frame: starts the next step of a walk, moves 2 pixels along it,
    // animates and draws the equipment layers.
    void Show(SURFACE* target, bool alpha) override;
    // Wears the equipment of person 0, stands on cell (20, 20), faces a
    // random direction and gets its speech bubble and path finder.
    bool Init(long id, const char* name, QMap* map, void* info) override;
    // Shown, inside the area (edges excluded) and on a pixel of the
    // person's picture.
    bool IsPointed(int x, int y) override;

    // Starts a one-cell step toward a neighbour cell; a cell further away
    // is refused with a message box.
    virtual bool MoveTo(int column, int row);
    // Moves the picture the pixels along the step; at the step's end the
    // person stands on its cell.
    virtual void MovePlayer(int pixels);
    // Stands the person on the cell at once.
    virtual bool QuickMove(int column, int row);
    // Called when a walk ends at its destination or where the way ends.
    virtual void OnArriveTarget(bool arrived);

    // Sends the person to the cell. While a step is under way (and not
    // forced) the order waits for the step's end; false then, and when no
    // way is found or the person stands there already.
    bool WalkTo(int column, int row, bool force);

    // A 7 x 7-cell picture standing on its column 3, row 5, with the six
    // parts of the person's equipment of kind 0. The name is not used.
    bool LoadPerson(long personId, const char* name);
    // The equipment of the part, tinted (128, 0, 128); false when it is
    // built for another person id than this person's.
    bool AddEquip(long personId, long kind, long part);
    bool DelEquip(long part);
    CEquipList& GetEquipList() { return m_EquipList; }

    // The draw cell the person will have when the running step is done.
    POINT GetNextDrawPoint() const;
    // Draws the person's own picture and places the bubble: the map view
    // draws the player's person once more on top of everything.
    void ReDraw(SURFACE* target, bool alpha);

    void SetDirection(int direction) { m_nDirection = direction; }
    int GetDirection() const { return m_nDirection; }
    void SetPlayerState(enPlayerState state) { m_ePlayerState = state; }
    enPlayerState GetPlayerState() const { return m_ePlayerState; }
    bool IsMoving() const { return m_ePlayerState == PLAYER_WALK; }
    bool IsEndOfStep() const { return m_bEndOfStep; }
    // The state a step switches to stays walking: the argument is not used.
    void SetMoveState(enPlayerState) {}
    enPlayerState GetMoveState() const { return m_eMoveState; }
    void SetHighLight(bool highlight) { m_bHighLight = highlight; }
    bool IsHighLight() const { return m_bHighLight; }
    long GetRoleType() override { return m_lRoleType; }
    void OutPutInfo() {}
    POINT GetDestination() const { return m_ptDestination; }
    POINT GetPendingDestination() const { return m_ptPending; }
    SURFACE* GetHitTestImage() const { return m_pHitImage; }

    // Binds the path finder to the map's grid as it is now: the map calls
    // it when the person joins its list and whenever it replaces the grid.
    void BindMapGrid();

    // The default click callback: a type-4 person chatters and comes to the
    // player's person.
    static void BeClicked(void* person);
    // The chatter texts of BeClicked.
    static const char* const kChatter[8];
    static const char* const kCallText;

protected:
    // The six parts in drawing order for the direction (one engine-wide
    // array); other directions leave the array as it was.
    static long* SortEquipByDirection(int direction);

    long m_lRoleType = 0;
    int32_t m_nDirection = 0;
    enPlayerState m_ePlayerState = PLAYER_STAND;
    enPlayerState m_eMoveState = PLAYER_WALK;
    POINT m_ptStep{0, 0};
    POINT m_ptDestination{0, 0};
    bool m_bEndOfStep = true;
    CPathFinder* m_pPathFinder = nullptr;  // owned
    POINT m_ptPending{-1, -1};
    CEquipList m_EquipList;
    int32_t m_nFrameDelay[4] = {150, 150, 150, 150};
    SURFACE* m_pHitImage = nullptr;  // owned
    bool m_bHighLight = false;
    enPlayerState m_eHitState = PLAYER_NO_STATE;

private:
    void StartNextStep();
    // Finds the way to the destination again from the cell reached, after
    // the path finder lost it; without one the walk ends there.
    void ResumeWalk();
    long AnimationFrame();
    void DrawHitTestImage(long frame, bool alpha);
};
