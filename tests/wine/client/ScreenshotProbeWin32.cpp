// The client as velmora.exe runs it, logged in with the demo account and in
// the game, printing what a screenshot test needs to know: the client size,
// where the chat line lies and whether it has the keyboard focus, and the
// status line's text ("_" for blanks).
//   state client=w,h input=x,y,w,h chatfocus=0|1 status=<text>
#include <string>

#include "client/Client.h"
#include "engine/KEngine2.h"
#include "engine/gui/GUIManager.h"
#include "game/ChatLog.h"
#include "game/StatusLine.h"
#include "tests/wine/support/Probe.h"

namespace {

std::string State(Client& client) {
    GUIManager* gui = client.app->gui;
    const GUIControl* input = gui->FindControl(ChatLog::kChatInputId);
    return "state client=" + std::to_string(client.app->clientWidth) + "," +
           std::to_string(client.app->clientHeight) + " input=" + probe::RectField(input) +
           " chatfocus=" + std::string(input && gui->focus == input ? "1" : "0") +
           " status=" + probe::TextField(StatusLine::Instance()->statusText);
}

}  // namespace

int main() { return probe::Run(probe::InGameHooks(State)); }
