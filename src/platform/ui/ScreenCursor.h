#pragma once

// The application-wide mouse cursor, set and replaced rather than stacked:
// setting a cursor twice and the default once leaves the default, as on the
// original platform's screen cursor.
enum class TCursor { crDefault, crSQLWait, crHourGlass };

void SetScreenCursor(TCursor cursor);
TCursor ScreenCursor();

// Shows a cursor for its lifetime and the default afterwards, also when the
// operation under it throws.
class ScreenCursorScope
{
public:
    explicit ScreenCursorScope(TCursor cursor) { SetScreenCursor(cursor); }
    ~ScreenCursorScope() { SetScreenCursor(TCursor::crDefault); }
    ScreenCursorScope(const ScreenCursorScope &) = delete;
    ScreenCursorScope &operator=(const ScreenCursorScope &) = delete;
};
