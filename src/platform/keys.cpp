// The host keyboard as the PC keyboard sees it.
#include "platform/keys.h"

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/utf8.h"

namespace pc {

namespace {

// Scan codes of the letters a to z (Alt+letter gives 0 and this).
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct Extended {
    HostKey key;
    uint8_t scan;
};
constexpr Extended kExtended[] = {
    {HostKey::Up, 72},     {HostKey::Down, 80},     {HostKey::Left, 75}, {HostKey::Right, 77},
    {HostKey::PageUp, 73}, {HostKey::PageDown, 81}, {HostKey::Home, 71}, {HostKey::End, 79},
    {HostKey::Insert, 82}, {HostKey::Delete, 83},   {HostKey::F1, 59},   {HostKey::F2, 60},
    {HostKey::F3, 61},     {HostKey::F4, 62},       {HostKey::F5, 63},   {HostKey::F6, 64},
    {HostKey::F7, 65},     {HostKey::F8, 66},       {HostKey::F9, 67},   {HostKey::F10, 68},
    {HostKey::F11, 133},
};

} // namespace

bool PressHostKey(HostKey key, char letter, KeyModifiers mods) {
    const bool isLetter = key == HostKey::Letter && letter >= 'a' && letter <= 'z';
    if (mods.ctrl && (key == HostKey::Pause || key == HostKey::Cancel || (isLetter && letter == 'c'))) {
        RequestBreak();
        return true;
    }
    for (const Extended& e : kExtended)
        if (e.key == key) {
            PushExtendedKey(e.scan);
            return true;
        }
    switch (key) {
    case HostKey::Enter:
        PushKey(13);
        return true;
    case HostKey::Escape:
        PushKey(27);
        return true;
    case HostKey::Backspace:
        PushKey(8);
        return true;
    case HostKey::Tab:
        if (mods.shift)
            PushExtendedKey(15);
        else
            PushKey(9);
        return true;
    default:
        break;
    }
    if (isLetter && (mods.alt || mods.ctrl)) {
        if (mods.alt)
            PushExtendedKey(kLetterScan[letter - 'a']);
        else
            PushKey(static_cast<uint8_t>(letter - 'a' + 1));
        return true;
    }
    return false;
}

PageKey ClassifyPageKey(const PageKeyEvent& e) {
    // A printable key's `key` is its one character; the others have names ("Enter", "F5").
    const bool character = !e.key.empty() && DecodeUtf8At(e.key, 0).fault == Utf8Fault::None &&
                           DecodeUtf8At(e.key, 0).length == e.key.size();
    if (e.meta) return PageKey::Browser;
    if (character && e.altGraph) return PageKey::Magazine;
    if (e.ctrl) {
        // The DOS break: Ctrl+Break (reported as "Cancel") or Ctrl+Pause; Ctrl+C, a reader's
        // copy, only while full screen has locked the keyboard to the page.
        const bool pause = e.key == "Pause" || e.key == "Cancel";
        return !e.alt && (pause || (e.code == "KeyC" && e.keyboardLocked)) ? PageKey::Magazine
                                                                           : PageKey::Browser;
    }
    if (e.alt)
        return e.code == "KeyQ" || e.code == "KeyE" || e.key == "Enter" ? PageKey::Magazine
                                                                        : PageKey::Browser;
    if (e.key == "F12") return PageKey::Screenshot;
    static constexpr std::string_view kTaken[] = {
        "Enter",      "Escape", "Tab",      "Backspace", "ArrowUp", "ArrowDown", "ArrowLeft",
        "ArrowRight", "PageUp", "PageDown", "Home",      "End",     "Insert",    "Delete",
    };
    for (const std::string_view k : kTaken)
        if (e.key == k) return PageKey::Magazine;
    return character ? PageKey::Magazine : PageKey::Browser; // quirk(page-leaves-browser-keys)
}

void TypeHostText(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        if (!DecodeUtf8(text, pos, cp)) continue;
        const int b = UnicodeToCp437(cp);
        if (b >= 0x20) PushKey(static_cast<uint8_t>(b));
    }
}

} // namespace pc
