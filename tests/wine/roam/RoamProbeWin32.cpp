// The client as velmora.exe runs it, logging in by itself with the demo
// account and entering the game, which prints, each time it changes, what the
// roaming driver compares with the fake server's world:
//   origin <screen x> <screen y>            the client area's corner
//   field <x> <y> <tile w> <tile h> <camera x> <camera y> <floor>
//   minimap <left> <top> <right> <bottom> <first x> <first y> <chunk x> <chunk y> <zoom * 4> <floor>
//                                           (Minimap::CurrentView; "minimap none" while it is hidden)
//   player <x> <y> <z> rest|walk            rest: no step in flight and no clone
//   goal <x> <y> <z>                        the mouse walk's goal (0 0 0 for none)
//   status <text>
//   holes <px> <py> <pz> h=<x>,<y>;... c=<id>@<x>,<y>;...
//       the squares of the 20 x 16 area the server keeps the player in (x from
//       px - 9 to px + 10, y from py - 7 to py + 8) that have no tile or no
//       item on it, and every creature its tiles list ("~" before a step's
//       clone); "-" for none
//   tiles <x0> <y0> <square>...             the same area column by column,
//       each square its item ids and top item ids joined by "+", "." for a
//       tile without items and "-" for none
// At the end, for the rectangle "x y width height floor" in VELMORA_ROAM_MINIMAP,
// one line "colours <y> <colour>,..." per row: the minimap's colour codes.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "client/Client.h"
#include "engine/KEngine2.h"
#include "game/GameInterface.h"
#include "game/StatusLine.h"
#include "game/ThingActions.h"
#include "platform/Win32.h"
#include "sidewindows/Minimap.h"
#include "tests/wine/support/Probe.h"
#include "world/Camera.h"
#include "world/Creature.h"
#include "world/Map.h"
#include "world/Thing.h"
#include "world/Tile.h"

namespace {

// The area the server's view covers around the player (its whole view).
constexpr int kLeft = Map::kServerViewLeft, kRight = Map::kServerViewRight;
constexpr int kUp = Map::kServerViewUp, kDown = Map::kServerViewDown;

std::string Xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::string PlayerLine(const Creature* player) {
    if (!player)
        return "player none";
    const Position p = player->position;
    return "player " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) +
           (player->IsAtRest() && !player->clone ? " rest" : " walk");
}

std::string MinimapLine(Minimap* minimap) {
    if (!minimap || !minimap->dialog || minimap->minimized)
        return "minimap none";
    const Minimap::View view = minimap->CurrentView();
    std::ostringstream line;
    line << "minimap " << view.area.left << " " << view.area.top << " " << view.area.right << " "
         << view.area.bottom << " " << view.left << " " << view.top << " " << view.chunkX << " " << view.chunkY
         << " " << int(minimap->zoom * 4) << " " << minimap->floor;
    return line.str();
}

// The holes and tiles lines of the area around the player.
void AreaLines(const Map& map, const Creature* player, std::string& holesLine, std::string& tilesLine) {
    if (!player) {
        holesLine = "holes none";
        tilesLine = "tiles none";
        return;
    }
    const Position p = player->position;
    std::string holes, creatures, tiles;
    for (int x = p.x - kLeft; x <= p.x + kRight; ++x) {
        for (int y = p.y - kUp; y <= p.y + kDown; ++y) {
            const Tile* tile = map.GetTile(x, y, p.z);
            if (!tile || tile->items.empty())
                holes += (holes.empty() ? "" : ";") + Xy(x, y);
            std::string square;
            if (tile) {
                for (const Thing* item : tile->items)
                    square += (square.empty() ? "" : "+") + std::to_string(item->id);
                for (const Thing* item : tile->topItems)
                    square += (square.empty() ? "" : "+") + std::to_string(item->id);
                for (Thing* thing : tile->creatures) {
                    const Creature* creature = thing->AsCreature();
                    if (!creature)
                        continue;
                    creatures += std::string(creatures.empty() ? "" : ";") + (creature->IsClone() ? "~" : "") +
                                 std::to_string(uint32_t(creature->id)) + "@" + Xy(x, y);
                }
            }
            tiles += " " + (!tile ? std::string("-") : square.empty() ? std::string(".") : square);
        }
    }
    const std::string at = std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
    holesLine = "holes " + at + " h=" + (holes.empty() ? "-" : holes) + " c=" + (creatures.empty() ? "-" : creatures);
    tilesLine = "tiles " + Xy(p.x - kLeft, p.y - kUp) + tiles;
}

// The minimap's colours of the rectangle the driver names, row by row.
void SayColours(Client& client) {
    const char* rect = std::getenv("VELMORA_ROAM_MINIMAP");
    Minimap* minimap = client.game ? client.game->minimap : nullptr;
    if (!rect || !minimap) {
        probe::Say("colours none");
        return;
    }
    int x0 = 0, y0 = 0, width = 0, height = 0, z = 0;
    std::istringstream(rect) >> x0 >> y0 >> width >> height >> z;
    for (int y = y0; y < y0 + height; ++y) {
        std::string row = "colours " + std::to_string(y) + " ";
        for (int x = x0; x < x0 + width; ++x)
            row += (x == x0 ? "" : ",") + std::to_string(minimap->GetColor(uint16_t(x), uint16_t(y), uint8_t(z)));
        probe::Say(row);
    }
}

}  // namespace

int main() {
    probe::AutoEnter enter;
    std::string screen, origin, field, minimap, player, goal, status, holes, tiles;
    probe::Hooks hooks;
    hooks.started = probe::LogInDemo;
    hooks.pass = [&](Client& client) {
        enter.Step(client);
        probe::Report(screen, probe::ScreenLine(client));
        GameInterface* game = client.game;
        if (!game)
            return;
        POINT corner = {0, 0};
        ClientToScreen(static_cast<HWND>(client.app->window), &corner);
        probe::Report(origin, "origin " + std::to_string(corner.x) + " " + std::to_string(corner.y));
        const FieldView view = game->GetFieldView();
        probe::Report(field, "field " + std::to_string(view.originX) + " " + std::to_string(view.originY) + " " +
                                 std::to_string(view.tileWidth) + " " + std::to_string(view.tileHeight) + " " +
                                 std::to_string(view.cameraX) + " " + std::to_string(view.cameraY) + " " +
                                 std::to_string(view.floor));
        probe::Report(minimap, MinimapLine(game->minimap));
        const Creature* followed = game->map->camera->creature;
        probe::Report(player, PlayerLine(followed));
        const Position walkGoal = game->thingActions->GetWalkGoal();
        probe::Report(goal, "goal " + std::to_string(walkGoal.x) + " " + std::to_string(walkGoal.y) + " " +
                                std::to_string(walkGoal.z));
        probe::Report(status, "status " + StatusLine::Instance()->statusText);
        std::string holesNow, tilesNow;
        AreaLines(*game->map, followed, holesNow, tilesNow);
        // The area before the creatures on it, so that a reader that has the
        // holes line has the tiles line of the same pass.
        probe::Report(tiles, tilesNow);
        probe::Report(holes, holesNow);
    };
    hooks.ending = SayColours;
    return probe::Run(hooks);
}
