/*
 * Takes phone numbers through the whole preparation for dialing: expandNumber fills in prefixes,
 * card number and macros, stripIgnoredDigits cuts a configured text out of the result, and
 * dialCharacters turns the rest into the parts sent and a waiting time. Each step works on the
 * output of the one before it. The maskCard flag from the expansion goes past the other steps to
 * maskedNumber. The remaining tests look at that flag and at the bound that stops macros which
 * expand without end.
 */
#include "dialer/dial_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

using Parts = std::vector<std::string>;

// The settings every case starts from: tone dialing, 2-second pauses, nothing added.
Configuration baseConfiguration() {
    Configuration c;
    c.settings.dialMode = "T";
    c.settings.pauseSeconds = "2";
    // The wait is reckoned from this number, not from the text above: a row that sets it to 4 and
    // leaves the text at "2" still expects 4 seconds a pause.
    c.settings.pauseSecondsNumber = 2;
    c.settings.creditCardPrefix = "0-";
    c.settings.creditCardNumber = "4111222233334444";
    return c;
}

struct Case {
    const char* title;
    const char* number;
    void (*setup)(Configuration&);
    const char* expanded;  // dialNumber after expandNumber
    const char* stripped;  // dialNumber after stripIgnoredDigits
    Parts sent;            // what follows the dial command head, split at card pauses
    // Expected as 3 for tone or 10 for pulse dialing, plus pauseSecondsNumber for each ~ in the
    // number; three pauses of 4 give 3 + 12 = 15. A | splits the parts but adds nothing here.
    int dialWait;
    const char* shown;  // the masked form for the call window and the log
};

// The test calls setup without a null check, so rows that change nothing need a function too.
void none(Configuration&) {}

// clang-format off
const Case kCases[] = {
    {"layout characters are dropped", "(555) 010-2368", none, "(555) 010-2368", "(555) 010-2368", {"5550102368"}, 3,
     "(555) 010-2368"},
    {"dial prefix with a pause", "555-0143",
     [](Configuration& c) {
         c.options.useDialPrefix = 1;
         c.settings.dialPrefix = "9~";
     },
     "9~555-0143", "9~555-0143", {"9,5550143"}, 5, "9~555-0143"},
    {"macro with a pause", "A555-0172", [](Configuration& c) { c.macros['A'] = "1~"; }, "1~555-0172", "1~555-0172",
     {"1,5550172"}, 5, "1~555-0172"},
    {"macros nest", "A-0150",
     [](Configuration& c) {
         // A gives 1B and the B in it gives 555, so A-0150 becomes 1555-0150.
         c.macros['A'] = "1B";
         c.macros['B'] = "555";
     },
     "1555-0150", "1555-0150", {"15550150"}, 3, "1555-0150"},
    {"credit card with dial prefix", "555-0123",
     [](Configuration& c) {
         // Order of the pieces: dial prefix 9~, card prefix 0-, the number, a |, the card number.
         c.options.useCreditCard = 1;
         c.options.useDialPrefix = 1;
         c.settings.dialPrefix = "9~";
     },
     "9~0-555-0123|4111222233334444", "9~0-555-0123|4111222233334444", {"9,05550123", "4111222233334444"}, 5,
     "9~0-555-0123|****************"},
    {"credit card without dial prefix", "555-0123",
     [](Configuration& c) {
         c.options.useCreditCard = 1;
         // Set but not switched on, so it must not appear.
         c.settings.dialPrefix = "9~";
     },
     "0-555-0123|4111222233334444", "0-555-0123|4111222233334444", {"05550123", "4111222233334444"}, 3,
     "0-555-0123|****************"},
    {"ignored digits are cut at dialing", "1-555-010-4477",
     [](Configuration& c) { c.settings.ignoreDigits = "1-555-"; },
     "1-555-010-4477", "010-4477", {"0104477"}, 3, "010-4477"},
    {"pulse dialing waits longer", "555-0199", [](Configuration& c) { c.settings.dialMode = "P"; }, "555-0199",
     "555-0199", {"5550199"}, 10, "555-0199"},
    {"empty number", "", none, "", "", {""}, 3, ""},
    {"empty number, pulse dialing", "", [](Configuration& c) { c.settings.dialMode = "P"; }, "", "", {""}, 10, ""},
    {"an empty macro closes up", "55C5-01", none, "555-01", "555-01", {"55501"}, 3, "555-01"},
    {"lower-case letters are no macros", "a5j", [](Configuration& c) { c.macros['A'] = "9"; }, "a5j", "a5j", {"a5j"}, 3,
     "a5j"},
    {"the prefix comes once, however many macros", "AB",
     [](Configuration& c) {
         c.options.useDialPrefix = 1;
         c.settings.dialPrefix = "9";
         // The first letter gives 1B and then 12, the second gives 2; the 9 stands once before
         // 122.
         c.macros['A'] = "1B";
         c.macros['B'] = "2";
     },
     "9122", "9122", {"9122"}, 3, "9122"},
    {"macro letters in the prefix and card number expand", "5",
     [](Configuration& c) {
         c.options.useCreditCard = 1;
         c.settings.creditCardPrefix = "D";
         c.settings.creditCardNumber = "E7";
         c.macros['D'] = "0~";
         c.macros['E'] = "66";
     },
     "0~5|667", "0~5|667", {"0,5", "667"}, 5, "0~5|***"},
    {"ignored digits inside the card number go too", "12-34",
     [](Configuration& c) {
         c.options.useCreditCard = 1;
         c.settings.creditCardPrefix = "";
         // The 12 is cut on both sides of the bar: 9123412 loses two of them and leaves 934, so
         // three stars are shown.
         c.settings.creditCardNumber = "9123412";
         c.settings.ignoreDigits = "12";
     },
     "12-34|9123412", "-34|934", {"34", "934"}, 3, "-34|***"},
    {"a cut can form a new occurrence", "1122", [](Configuration& c) { c.settings.ignoreDigits = "12"; }, "1122", "",
     {""}, 3, ""},
    {"ignored digits are one text, not a set", "1-2-21", [](Configuration& c) { c.settings.ignoreDigits = "21"; },
     "1-2-21", "1-2-", {"12"}, 3, "1-2-"},
    {"each pause adds to the wait", "~1~~2", [](Configuration& c) { c.settings.pauseSecondsNumber = 4; }, "~1~~2",
     "~1~~2", {",1,,2"}, 15, "~1~~2"},
    {"T and other characters are sent as they stand", "T*#,W!9", none, "T*#,W!9", "T*#,W!9", {"T*#,W!9"}, 3, "T*#,W!9"},
    {"a card pause typed in the number", "1|2|3", none, "1|2|3", "1|2|3", {"1", "2", "3"}, 3, "1|2|3"},
    {"a switch that is neither 0 nor 1 adds nothing", "555",
     [](Configuration& c) {
         // At 2 this switch keeps the card out too, though useCreditCard is 1.
         c.options.useDialPrefix = 2;
         c.options.useCreditCard = 1;
         c.settings.dialPrefix = "9";
     },
     "555", "555", {"555"}, 3, "555"},
    {"masking starts after the last bar", "1|2",
     [](Configuration& c) {
         c.options.useCreditCard = 1;
         c.settings.creditCardPrefix = "";
         // The bar typed in the number comes first, so its 2 stays readable and only the 34 is
         // starred.
         c.settings.creditCardNumber = "34";
     },
     "1|2|34", "1|2|34", {"1", "2", "34"}, 3, "1|2|**"},
};
// clang-format on

TEST(DialString, PreparesEveryNumberAsTheModemDialsIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.title);
        Configuration cfg = baseConfiguration();
        c.setup(cfg);
        ExpandedNumber e = expandNumber(c.number, cfg.settings, cfg.macros, cfg.options);
        ASSERT_EQ(e.status, ExpandStatus::expanded);
        EXPECT_EQ(e.number, c.expanded);
        // Cutting goes on after the first pass: 1122 loses its middle 12, and the 12 this leaves
        // goes as well. From 1-2-21 only the adjoining 21 goes.
        std::string stripped = stripIgnoredDigits(e.number, cfg.settings);
        EXPECT_EQ(stripped, c.stripped);
        DialPlan plan = dialCharacters(stripped, cfg.settings);
        // An empty number still makes one part, an empty one.
        EXPECT_EQ(plan.parts, c.sent);
        EXPECT_EQ(plan.dialWait, c.dialWait);
        EXPECT_EQ(maskedNumber(stripped, e.maskCard), c.shown);
    }
}

TEST(DialString, MaskingNeedsTheCardOptionAtExpansion) {
    Configuration cfg = baseConfiguration();
    cfg.options.useCreditCard = 1;
    EXPECT_TRUE(expandNumber("5", cfg.settings, cfg.macros, cfg.options).maskCard);
    cfg.options.useCreditCard = 0;
    EXPECT_FALSE(expandNumber("5", cfg.settings, cfg.macros, cfg.options).maskCard);
    EXPECT_EQ(maskedNumber("1|2", false), "1|2");
    EXPECT_EQ(maskedNumber("12|", true), "12|");
}

TEST(DialString, MacroRingsAreStoppedAndReported) {
    struct Ring {
        const char* title;
        const char* number;
        void (*setup)(MacroTable&);
    };
    // clang-format off
    const Ring rings[] = {
        {"two macros holding each other", "A", [](MacroTable& m) { m['A'] = "B"; m['B'] = "A"; }},
        {"a ring that grows", "5A", [](MacroTable& m) { m['A'] = "1B"; m['B'] = "2C"; m['C'] = "3A"; }},
        {"a ring reached late", "J", [](MacroTable& m) { m['J'] = "9I"; m['I'] = "H"; m['H'] = "I"; }},
        {"no ring, but beyond any dialable length", "A",
         [](MacroTable& m) {
             for (char l = 'A'; l < 'J'; ++l) m[l] = std::string(70, static_cast<char>(l + 1));
             m['J'] = "1";
         }},
    };
    // clang-format on
    for (const Ring& r : rings) {
        SCOPED_TRACE(r.title);
        Configuration cfg = baseConfiguration();
        r.setup(cfg.macros);
        ExpandedNumber e = expandNumber(r.number, cfg.settings, cfg.macros, cfg.options);
        EXPECT_EQ(e.status, ExpandStatus::macroLoop);
        // The text may pass the limit by one macro's 70 characters, no more.
        EXPECT_LE(e.number.size(), kMaxExpandedLength + 70);
    }
}

TEST(DialString, TheLongestHonestExpansionIsNotMistakenForARing) {
    // Every macro at its full 70 characters, all in one number.
    Configuration cfg = baseConfiguration();
    cfg.options.useDialPrefix = 1;
    cfg.settings.dialPrefix = "9~";
    // Ten letters of 70 characters and the prefix make 702, which must still count as a finished
    // expansion.
    for (char l = 'A'; l <= 'J'; ++l) cfg.macros[l] = std::string(70, '5');
    ExpandedNumber e = expandNumber("ABCDEFGHIJ", cfg.settings, cfg.macros, cfg.options);
    ASSERT_EQ(e.status, ExpandStatus::expanded);
    EXPECT_EQ(e.number, "9~" + std::string(700, '5'));
}

}  // namespace
}  // namespace vp
