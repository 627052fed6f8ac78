// The rule of the fields whose text the program keeps in so many bytes: what a change
// gives the field while the user types, and what OK stores.
#include "ladder/editor/TextFields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace selvan;

// TakeFieldChange gets the held text, the text after the user's change and the cursor behind that
// change, counted in bytes. From these it finds the inserted part and shortens that alone; text
// already in the field is never cut to make room.
TEST(TextFields, AChangeIsTakenAsFarAsItFitsAndNeverDropsWhatTheFieldHolds)
{
    struct Case {
        const char* what;
        std::string held, offered;
        std::size_t cursor, maxBytes;
        std::optional<std::string> taken;   // nullopt: refused, the field keeps `held`
        std::size_t takenCursor = 0;
    };
    // Each of these characters takes 3 bytes in UTF-8, so four fill a field of 12.
    const std::string full = "泵站改造";   // 12 bytes
    const std::string umlauts = "ÄÖÜäöü";  // 6 characters of an older file, 12 bytes as UTF-8
    // In the commit in the middle, the held text takes 6 of 12 bytes, so 6 are left and two of the
    // four new characters fit. The cursor ends behind them at byte 9, in front of the old tail.
    // For the repeated characters only the cursor tells which "a" is new. A text already over the
    // limit may still shrink, even if the result is too long, but may not grow.
    const Case cases[] = {
        {"in front of a full field", full, "王" + full, 3, 12, std::nullopt},
        {"in the middle of a full field", full, "泵站王改造", 9, 12, std::nullopt},
        {"at the end of a full field", full, full + "王", 15, 12, std::nullopt},
        {"over a selection that frees too little", "ab泵站改c", "ab泵站改王", 14, 12, std::nullopt},
        {"over a selection that frees enough", "abc泵站改", "王泵站改", 3, 12, "王泵站改", 3},
        {"a paste at the end, cut to the field", "泵站", "泵站改造工程", 18, 12, full, 12},
        {"a commit in the middle, cut to the field", "泵站", "泵改造工程站", 15, 12, "泵改造站", 9},
        {"a replacement of everything that cannot fit", "abc", "王五", 6, 2, std::nullopt},
        {"a paste up to its line break", "", "I1\nQ2", 5, 12, "I1", 2},
        {"a paste that starts with a line break", "ab", "ab\r\ncd", 6, 12, std::nullopt},
        {"a character cut off whole", "é", "èèé", 4, 4, "èé", 2},
        {"characters beyond the first plane", "", "a😀😀😀", 13, 12, "a😀😀", 9},
        {"a key in a field of repeated characters", "aa", "aaa", 1, 2, std::nullopt},
        {"a removal from a text longer than the field", umlauts, "ÄÖÜäö", 10, 6, "ÄÖÜäö", 10},
        {"a key into a text longer than the field", umlauts, umlauts + "x", 13, 6, std::nullopt},
        {"a change that fits", "泵站", "泵站改", 9, 12, "泵站改", 9},
    };
    for (const Case& c : cases) {
        const std::optional<FieldText> result = TakeFieldChange(c.held, c.offered, c.cursor, c.maxBytes);
        // Checked first and fatally, because `*c.taken` below may only be read when a value is
        // there.
        ASSERT_EQ(result.has_value(), c.taken.has_value()) << c.what;
        if (!result) continue;
        EXPECT_EQ(result->text, *c.taken) << c.what;
        EXPECT_EQ(result->cursor, c.takenCursor) << c.what;
    }
}

// FieldBytesToStore compares the shown text with the stored one: if it is unchanged, the stored
// bytes are returned as they are.
TEST(TextFields, OkKeepsTheStoredBytesOfAnUntouchedTextAndStoresAChangedOneWhole)
{
    struct Case {
        const char* what;
        std::string stored, shown;
        std::size_t maxBytes;
        std::string expected;
    };
    // The changed titles try UTF-8 first. "ÄÖÜäö" needs 10 bytes and the field has 6, so it is
    // stored in 5, one a character. "Ã©" may not go that way, since its bytes C3 A9 would read
    // back as "é"; it is cut to its first character in UTF-8.
    const Case cases[] = {
        {"an older file's title, untouched", "Ren\xe9 Gr\xe4" "f", "René Gräf", 10, "Ren\xe9 Gr\xe4" "f"},
        {"a text stored as typed, untouched", "泵站", "泵站", 12, "泵站"},
        {"an older file's title, changed", "Ren\xe9 Gr\xe4" "f", "René", 10, "René"},
        {"an older file's text shortened, still too long as UTF-8", "\xc4\xd6\xdc\xe4\xf6\xfc", "ÄÖÜäö", 6,
         "\xc4\xd6\xdc\xe4\xf6"},
        {"one byte a character that would read as UTF-8", "", "Ã©", 2, "\xc3\x83"},
        {"a text no field could hold", "", "泵站改造工程", 12, "泵站改造"},
        {"a text of two lines", "", "one\ntwo", 12, "one"},
    };
    for (const Case& c : cases) EXPECT_EQ(FieldBytesToStore(c.stored, c.shown, c.maxBytes), c.expected) << c.what;
}
