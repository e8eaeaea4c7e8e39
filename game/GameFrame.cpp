#include "game/GameInterface.h"

#include "engine/KEngine2.h"
#include "engine/gui/GUIControl.h"
#include "engine/gui/GUIManager.h"
#include "game/ChatLog.h"
#include "game/GameLayers.h"
#include "game/KeyRules.h"
#include "sidewindows/Minimap.h"
#include "sidewindows/SidePanel.h"
#include "sidewindows/SideWindow.h"
#include "world/Creature.h"
#include "world/Map.h"

// The game screen's frame: the update before each frame and the draw.

void GameInterface::Update() {
    // A modal question: asked here, outside the enter-game message's dispatch.
    minimap->ConvertOldFormatOnce();
    ChatLog::Instance()->UpdatePanes();

    const int leftWidth = leftPanel->GetWidth();
    if (leftWidth > 0) {
        leftPanel->CollectWindows(false);
        leftPanel->Layout();
    }
    if (rightPanel->GetWidth() > 0) {
        rightPanel->CollectWindows(leftWidth == 0);
        rightPanel->Layout();
    }
    for (SideWindow* window : sideWindows)
        window->PlaceControls();

    // The creature under the mouse is the one in the picture on the screen:
    // asked before this frame's steps move the creatures and the view, which
    // the last draw scrolled. A creature under a window is not the one the
    // mouse points at.
    std::vector<Creature*> hovered;
    if (gui->IsOnTop(field, gui->mouseX, gui->mouseY))
        hovered = map->GetCreaturesAt(int(gui->mouseX), int(gui->mouseY), false);
    map->SetTarget(hovered.empty() ? 0 : hovered.front()->id);
    map->UpdateCreatures(app->GetFps());
    WalkFromHeldKeys();

    if (GUIControl* input = gui->FindControl(kChatInputId)) {
        if (HotkeyModeState{hotkeyMode != 0, chatLineOpen != 0}.KeysAreHotkeys())
            input->SetFlag(GUIControl::kDisabled);
        else
            input->ClearFlag(GUIControl::kDisabled);
    }
}

FieldView GameInterface::GetFieldView() const {
    FieldView view;
    view.originX = map->viewX;
    view.originY = map->viewY;
    view.tileWidth = map->tileWidth;
    view.tileHeight = map->tileHeight;
    view.cameraX = map->camera->GetX();
    view.cameraY = map->camera->GetY();
    view.floor = map->camera->GetZ();
    view.offsetX = viewOffsetX;
    view.offsetY = viewOffsetY;
    return view;
}

// Everything the screen paints itself, from its one list of layers (built in
// GameInterface.cpp); the GUI's controls follow over it.
void GameInterface::Draw() { layers.Draw(); }
