/*
 * Keeps one profile row as a record: Copy takes the table's current row, and Paste appends a new
 * row and fills its 21 cells from that record.
 */
#include "profiles/row_copy_buffer.h"

#include "profiles/profile_table.h"

// Starting from the empty record means a Paste before any Copy appends an empty row.
RowCopyBuffer::RowCopyBuffer() : m_record(emptyProfileRecord()) {}

void RowCopyBuffer::Copy(const ProfileTable& table)
{
    const int r = table.CurrentRow();
    // A current row of 0 leaves the held record as it was.
    if (r == 0)
        return;
    m_record = recordFromRow(table.row(r));
}

int RowCopyBuffer::Paste(ProfileTable& table) const
{
    const int r = table.appendRow();
    const ProfileRow row = rowFromRecord(m_record);
    for (int c = 1; c <= ProfileColumn::Count; ++c)
        table.SetCell(c, r, row[c - 1]);
    return r;
}
