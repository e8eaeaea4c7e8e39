#include "engine/gui/KeyedSelection.h"

#include <algorithm>

bool KeyedSelection::HasPick(const GUISelect& list) const {
    // A list that shows another number of rows than were added is one built
    // anew (its dialog was closed and opened again): its rows are not the ones
    // remembered, and nothing was picked in it yet.
    if (list.items.size() != rowIds.size())
        return false;
    return list.selectedIndex >= 0 && size_t(list.selectedIndex) < rowIds.size();
}

void KeyedSelection::Select(GUISelect& list, uint32_t id) const {
    const auto found = std::find(rowIds.begin(), rowIds.end(), id);
    list.selectedIndex = found == rowIds.end() ? -1 : int(found - rowIds.begin());
}
