// The SDK's string type, as the delegates and the host exchange texts.
#pragma once

#include <cstdint>
#include <string>

// Wraps a std::string and treats a null C string as empty text wherever one is taken, whether for
// construction, assignment, appending or comparison.
class AAX_CString
{
public:
    AAX_CString() = default;
    AAX_CString(const char* text) : text_(text != nullptr ? text : "") {}
    AAX_CString(const std::string& text) : text_(text) {}

    // The pointer is good only until the text is next changed or the object destroyed.
    const char* Get() const { return text_.c_str(); }
    void Set(const char* text) { text_ = text != nullptr ? text : ""; }
    void Clear() { text_.clear(); }
    bool Empty() const { return text_.empty(); }
    std::uint32_t Length() const { return static_cast<std::uint32_t>(text_.size()); }
    void Append(const AAX_CString& other) { text_ += other.text_; }
    void Append(const char* text) { text_ += text != nullptr ? text : ""; }
    // A count past the end is cut short, but a position beyond the length throws
    // std::out_of_range: on "abc", (1, 10) leaves "a", (3, 1) changes nothing and (4, 1) throws.
    // SubString has the same limits.
    void Erase(std::uint32_t position, std::uint32_t count) { text_.erase(position, count); }
    AAX_CString SubString(std::uint32_t position, std::uint32_t count) const
    {
        return AAX_CString(text_.substr(position, count));
    }

    std::string& StdString() { return text_; }
    const std::string& StdString() const { return text_; }

    AAX_CString& operator=(const char* text)
    {
        Set(text);
        return *this;
    }
    AAX_CString& operator+=(const AAX_CString& other)
    {
        Append(other);
        return *this;
    }
    AAX_CString& operator+=(const char* text)
    {
        Append(text);
        return *this;
    }
    bool operator==(const AAX_CString& other) const { return text_ == other.text_; }
    bool operator!=(const AAX_CString& other) const { return text_ != other.text_; }
    // Null equals the empty text, matching the constructor.
    bool operator==(const char* text) const { return text_ == (text != nullptr ? text : ""); }

private:
    std::string text_;
};
