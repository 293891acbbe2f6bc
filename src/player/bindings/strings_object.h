// TStrings as scripts use it: the string lists scripts make (TStringList.Create) and the lists the
// component model keeps for a component (Memo1.Lines, ListBox1.Items, RadioGroup1.Items).
//
// Every operation of TStrings is built on a few primitives; a list of the model reads and writes the
// component's value on each of them (one change notification per operation, so the views follow),
// and between BeginUpdate and EndUpdate works on a copy that is written back once at the end.
#pragma once

#include "pascal/value.h"
#include "vcl/component.h"

#include <string>
#include <vector>

namespace player {

class Runtime;

// The largest file a script reads whole (LoadFromFile, ReadStringFromFile).
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 28;

class StringsObject : public pascal::HostObject {
public:
    struct Item {
        std::string text;
        pascal::Value object;
    };

    std::string_view className() const override { return "TStrings"; }

    // ---- primitives
    virtual std::size_t count() const = 0;
    virtual std::string at(std::size_t i) const = 0;
    virtual void put(std::size_t i, std::string text) = 0;
    virtual void insertAt(std::size_t i, std::string text, pascal::Value object) = 0;
    virtual void removeAt(std::size_t i) = 0;
    virtual void clear() = 0;
    virtual std::vector<std::string> lines() const = 0;
    virtual void setLines(std::vector<std::string> lines) = 0; // objects are dropped
    virtual pascal::Value objectAt(std::size_t i) const = 0;
    virtual void putObject(std::size_t i, pascal::Value object) = 0;
    virtual void beginUpdate() {}
    virtual void endUpdate() {}

    // ---- what TStrings builds on them (virtual where a sorted list does it its own way)
    virtual int add(const std::string& text, const pascal::Value& object = {});
    virtual int indexOf(const std::string& text) const;
    virtual void insert(int index, const std::string& text, const pascal::Value& object = {});
    virtual void exchange(int a, int b);
    void move(int from, int to);
    void remove(int index);
    std::string get(int index) const;
    void set(int index, const std::string& text);
    int indexOfName(const std::string& name) const;
    std::string nameAt(int index) const;
    std::string value(const std::string& name) const;
    void setValue(const std::string& name, const std::string& value);
    std::string text() const;
    void setText(std::string_view text);
    std::string delimitedText(char delimiter, char quote) const;
    void setDelimitedText(std::string_view text, char delimiter, char quote);
    void assign(const StringsObject& other);
    void addStrings(const StringsObject& other);
    bool equals(const StringsObject& other) const;
    void loadFromFile(const std::string& file);
    void saveToFile(const std::string& file) const;
    virtual bool caseSensitive() const { return false; }

    char delimiter = ',';
    char quoteChar = '"';
    char nameValueSeparator = '=';

protected:
    void checkIndex(int index, std::size_t limit) const;
    int compare(const std::string& a, const std::string& b) const;
};

// A list of the script's own.
class StringListObject : public StringsObject {
public:
    enum Duplicates { DupIgnore = 0, DupAccept = 1, DupError = 2 };
    explicit StringListObject(Runtime* rt = nullptr, std::string className = "TStringList")
        : m_rt(rt), m_className(std::move(className))
    {}
    std::string_view className() const override { return m_className; }

    std::size_t count() const override { return m_items.size(); }
    std::string at(std::size_t i) const override { return m_items[i].text; }
    void put(std::size_t i, std::string text) override;
    void insertAt(std::size_t i, std::string text, pascal::Value object) override;
    void removeAt(std::size_t i) override;
    void clear() override;
    std::vector<std::string> lines() const override;
    void setLines(std::vector<std::string> lines) override;
    pascal::Value objectAt(std::size_t i) const override { return m_items[i].object; }
    void putObject(std::size_t i, pascal::Value object) override { m_items[i].object = std::move(object); }
    void beginUpdate() override { ++m_updating; }
    void endUpdate() override;

    int add(const std::string& text, const pascal::Value& object = {}) override;
    int indexOf(const std::string& text) const override;
    void insert(int index, const std::string& text, const pascal::Value& object = {}) override;
    void exchange(int a, int b) override;
    bool caseSensitive() const override { return m_caseSensitive; }

    // Binary search of a sorted list (a linear one otherwise): whether `text` is there, and where it
    // is or would go.
    bool find(const std::string& text, int& index) const;
    void sort();
    bool sorted() const { return m_sorted; }
    void setSorted(bool on);
    Duplicates duplicates() const { return m_duplicates; }
    void setDuplicates(Duplicates d) { m_duplicates = d; }
    void setCaseSensitive(bool on);

private:
    void changing();
    void changed();

    Runtime* m_rt;
    std::string m_className;
    std::vector<Item> m_items;
    bool m_sorted = false;
    bool m_caseSensitive = false;
    Duplicates m_duplicates = DupIgnore;
    int m_updating = 0;
    bool m_changedWhileUpdating = false;
};

// A list property of a model component.
class ModelStringsObject final : public StringsObject {
public:
    ModelStringsObject(pascal::ObjectRef owner, std::string path)
        : m_owner(std::move(owner)), m_path(std::move(path))
    {}

    std::size_t count() const override { return current().size(); }
    std::string at(std::size_t i) const override { return current()[i]; }
    void put(std::size_t i, std::string text) override;
    void insertAt(std::size_t i, std::string text, pascal::Value object) override;
    void removeAt(std::size_t i) override;
    void clear() override;
    std::vector<std::string> lines() const override { return current(); }
    void setLines(std::vector<std::string> lines) override;
    pascal::Value objectAt(std::size_t i) const override;
    void putObject(std::size_t i, pascal::Value object) override;
    void beginUpdate() override;
    void endUpdate() override;

private:
    vcl::Component& component() const;
    const std::vector<std::string>& current() const;
    void store(std::vector<std::string> lines);

    pascal::ObjectRef m_owner; // the ComponentObject
    std::string m_path;
    std::vector<pascal::Value> m_objects; // kept beside the model's texts, index for index
    int m_updating = 0;
    mutable std::vector<std::string> m_cache;
    mutable bool m_cached = false;
};

// Case-insensitive comparison as the class library's AnsiCompareText does it for ASCII letters.
int compareTextNoCase(std::string_view a, std::string_view b);

} // namespace player
