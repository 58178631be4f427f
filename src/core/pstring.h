// Length-prefixed byte strings, as records and tables hold them. Depends on nothing but the
// standard library, so that the editor's tool can share the record layouts built from it.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

// A length-prefixed byte string of capacity N (N + 1 bytes: length, then N bytes of which
// only `len` count). Longer values are cut. Characters are code page 437 bytes.
template <unsigned N> struct PString {
    static_assert(N <= 255);
    uint8_t len = 0;
    uint8_t data[N] = {};

    void Assign(std::string_view s) {
        len = static_cast<uint8_t>(s.size() < N ? s.size() : N);
        if (len) std::memcpy(data, s.data(), len);
    }
    std::string_view View() const { return {reinterpret_cast<const char*>(data), len}; }
    void Clear() { len = 0; }
    bool Empty() const { return len == 0; }
};

// A PString from a constant, for tables.
template <unsigned N> constexpr PString<N> MakePString(std::string_view s) {
    PString<N> p;
    p.len = static_cast<uint8_t>(s.size() < N ? s.size() : N);
    for (unsigned i = 0; i < p.len; ++i)
        p.data[i] = static_cast<uint8_t>(s[i]);
    return p;
}

// The text of a string field read from a file. Files can be changed while the program runs,
// so a length byte above the field's capacity is read as the capacity. quirk(index-string-length)
template <unsigned N> std::string_view FieldText(const PString<N>& s) {
    return {reinterpret_cast<const char*>(s.data), s.len < N ? s.len : N};
}
