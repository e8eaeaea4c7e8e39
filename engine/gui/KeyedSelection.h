#pragma once

#include <cstdint>
#include <vector>

#include "engine/gui/GUISelect.h"

// Keeps a list's selection on the record the player picked when the list is
// refilled from new records. New data may re-sort, add or drop records, and
// an action confirmed after it must not fall on whatever record now stands at
// the old row number. So the ids of the rows are remembered as shown, and a
// refill selects the row with the picked id again, or none once that record
// is gone. Without a pick (a selection past the rows) the list keeps its
// selected index, so a new list still starts on its first row.
//
// One object serves one list; the records carry their id in a member `id`.
class KeyedSelection {
public:
    // Empties the list and adds one row per record with `addRow(list,
    // record)`, in the records' order.
    template <class Record, class AddRow>
    void Refill(GUISelect& list, const std::vector<Record>& records, AddRow addRow) {
        const bool picked = HasPick(list);
        const uint32_t pickedId = picked ? rowIds[size_t(list.selectedIndex)] : 0;
        list.Clear();
        rowIds.clear();
        for (const Record& record : records) {
            addRow(list, record);
            rowIds.push_back(record.id);
        }
        if (picked)
            Select(list, pickedId);
    }

private:
    bool HasPick(const GUISelect& list) const;
    void Select(GUISelect& list, uint32_t id) const;

    std::vector<uint32_t> rowIds;  // of the rows last added, in row order
};
