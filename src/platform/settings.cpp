// The settings catalogue, the toolbar layouts, the tools key and the re-open list; see settings.h.
#include "platform/settings.h"

#include "platform/path_macros.h"
#include "platform/reg_values.h"
#include "platform/registry.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <filesystem>

namespace platform::settings {
namespace {

// Turns a typed setting into a catalogue entry, with its default written as text; an Int default
// of 8 becomes "8".
SettingInfo info(const Int& s)
{
    return {s.section, s.name, SettingType::Integer, std::to_string(s.def), s.defaultIsCurrent};
}
// A Bool default is written as the literal "true" or "false".
SettingInfo info(const Bool& s)
{
    return {s.section, s.name, SettingType::Bool, s.def ? "true" : "false", s.defaultIsCurrent};
}
SettingInfo info(const Text& s)
{
    return {s.section, s.name, SettingType::String, std::string(s.def), s.defaultIsCurrent};
}

// The catalogue lists exactly the settings named here, in this order, so a setting left out of
// this list never appears in catalogue().
std::vector<SettingInfo> buildCatalogue()
{
    using namespace general;
    std::vector<SettingInfo> v = {
        info(InstallDir), info(Language), info(LangWarn), info(Skin), info(Inspector1Splitter),
        info(Inspector2Splitter), info(ShowGrid), info(SnapToGrid), info(GridX), info(GridY),
        info(ShouldDrawImages), info(ShouldDrawSeparator), info(ShowTips), info(ShowWelcome), info(TipNo),
        info(FirstTime), info(EmbeddedCompression), info(ConstantsList), info(LastConstant), info(ExportPath),
        info(GenerateAutorunInf), info(SingleExe), info(UpxIt), info(IncludeFlash),
        info(FlashPlayerInstallerCmdLine), info(CodePage), info(UpdateSite),
        info(position::Left), info(position::Top), info(position::Width), info(position::Height),
        info(position::State),
        info(search::Regex), info(search::WholeWords), info(search::TextAtCaret), info(search::SelectionOnly),
        info(search::FromCaret), info(search::CaseSensitive), info(search::Backwards), info(search::SearchText),
        info(search::SearchTextHistory), info(search::ReplaceText), info(search::ReplaceTextHistory),
        info(search::CompletionLines), info(search::CompletionWidth),
        info(print::MarginLeft), info(print::MarginRight), info(print::MarginTop), info(print::MarginBottom),
        info(print::MarginHeader), info(print::MarginFooter), info(print::MarginGutter),
        info(print::HFInternalMargin), info(print::LeftHFTextIndent), info(print::RightHFTextIndent),
        info(print::Units), info(print::MirrorMargins), info(print::LineNumbers),
        info(print::LineNumbersInMargin), info(print::SyntaxPrint), info(print::UseColors), info(print::WrapLines),
        info(print::Header), info(print::Footer),
        info(mru::Count),
        info(inspector::ComponentRefColor), info(inspector::ComponentRefChildColor),
        info(inspector::ValuesColor), info(inspector::FontColor1), info(inspector::FontColor2),
        info(inspector::ReadOnly), info(inspector::ExpandComponentRefs), info(inspector::SyncSplitters),
        info(tools::NR),
    };
    return v;
}

} // namespace

// The plain read() falls back to the setting's declared default, while read(current) passes the
// caller's value to ReadRegValue as the fallback instead.
int Int::read() const { return ReadRegValue(section, name, def); }
int Int::read(int current) const { return ReadRegValue(section, name, current); }
void Int::write(int value) const { WriteRegValue(section, name, value); }

bool Bool::read() const { return ReadRegValue(section, name, def); }
bool Bool::read(bool current) const { return ReadRegValue(section, name, current); }
void Bool::write(bool value) const { WriteRegValue(section, name, value); }

std::string Text::read() const { return ReadRegValue(section, name, def); }
std::string Text::read(std::string_view current) const { return ReadRegValue(section, name, current); }
void Text::write(std::string_view value) const { WriteRegValue(section, name, value); }

// Index 0 gives "ITEM_0", so re-open list entries are numbered from zero.
std::string mru::itemName(int index) { return "ITEM_" + std::to_string(index); }

// A stored 0, or a code page that isSupportedCodePage rejects, falls back to the locale's code
// page; a stored 0 therefore means "use the locale".
int ansiCodePageSetting()
{
    const int stored = general::CodePage.read();
    return stored != 0 && isSupportedCodePage(stored) ? stored : localeCodePage();
}

std::span<const SettingInfo> catalogue()
{
    // The function-local static is built once, on the first call, and C++ makes that
    // initialisation thread-safe; the span points into it and stays valid for the rest of the
    // program.
    static const std::vector<SettingInfo> c = buildCatalogue();
    return c;
}

// --- Toolbars ------------------------------------------------------------------------------------

std::span<const std::string_view> toolbarNames()
{
    // Static storage keeps the array alive after return, so the span never dangles.
    static constexpr std::string_view names[] = {"TBXToolbar1", "TBXToolbar2", "TBXToolbar3",
                                                 "TBXToolbar4", "TBXToolbar5", "TBXToolbar6"};
    return names;
}

std::span<const std::string_view> panelNames()
{
    static constexpr std::string_view names[] = {"pnlControls", "pnlInspector", "TBXDockablePanel1"};
    return names;
}

// "TBXToolbar1" gives the key "Toolbars\TBXToolbar1".
std::string toolbarSection(std::string_view component) { return "Toolbars\\" + std::string(component); }

// Each field falls back to the matching field of current, so any value missing from the store
// keeps the caller's layout; because l starts as a copy of current, a toolbar also keeps current's
// docked sizes.
DockLayout readDockLayout(std::string_view component, bool isPanel, const DockLayout& current)
{
    const std::string s = toolbarSection(component);
    DockLayout l = current;
    l.visible = ReadRegValue(s, "Visible", current.visible);
    l.left = ReadRegValue(s, "Left", current.left);
    l.top = ReadRegValue(s, "Top", current.top);
    l.height = ReadRegValue(s, "Height", current.height);
    l.width = ReadRegValue(s, "Width", current.width);
    l.dockPos = ReadRegValue(s, "DockPos", current.dockPos);
    l.dockRow = ReadRegValue(s, "DockRow", current.dockRow);
    l.floatingWidth = ReadRegValue(s, "FloatingWidth", current.floatingWidth);
    l.floating = ReadRegValue(s, "Floating", current.floating);
    if (isPanel) {
        l.dockedWidth = ReadRegValue(s, "DockedWidth", current.dockedWidth);
        l.dockedHeight = ReadRegValue(s, "DockedHeight", current.dockedHeight);
    }
    l.floatingX = ReadRegValue(s, "FloatingPosition.X", current.floatingX);
    l.floatingY = ReadRegValue(s, "FloatingPosition.Y", current.floatingY);
    l.currentDock = ReadRegValue(s, "CurrentDock", std::string_view(current.currentDock));
    l.lastDock = ReadRegValue(s, "LastDock", std::string_view(current.lastDock));
    return l;
}

// This writes the same value names as readDockLayout, and the same panel-only pair, so a layout
// round-trips; the two lists must stay in step.
void writeDockLayout(std::string_view component, bool isPanel, const DockLayout& l)
{
    const std::string s = toolbarSection(component);
    WriteRegValue(s, "Visible", l.visible);
    WriteRegValue(s, "Left", l.left);
    WriteRegValue(s, "Top", l.top);
    WriteRegValue(s, "Height", l.height);
    WriteRegValue(s, "Width", l.width);
    WriteRegValue(s, "DockPos", l.dockPos);
    WriteRegValue(s, "DockRow", l.dockRow);
    WriteRegValue(s, "FloatingWidth", l.floatingWidth);
    WriteRegValue(s, "Floating", l.floating);
    if (isPanel) {
        WriteRegValue(s, "DockedWidth", l.dockedWidth);
        WriteRegValue(s, "DockedHeight", l.dockedHeight);
    }
    WriteRegValue(s, "FloatingPosition.X", l.floatingX);
    WriteRegValue(s, "FloatingPosition.Y", l.floatingY);
    WriteRegValue(s, "CurrentDock", std::string_view(l.currentDock));
    WriteRegValue(s, "LastDock", std::string_view(l.lastDock));
}

// --- Tools ---------------------------------------------------------------------------------------

bool ToolEntry::isSeparator() const { return equalsNoCase(command, "SEPARATOR"); }

// Tool entries are numbered from 1, and the bare number holds the command; "Name_" here matches
// the "NAME_" that writeTools uses because the store compares value names without regard to case.
std::vector<ToolEntry> readTools()
{
    std::vector<ToolEntry> out;
    const int n = tools::NR.read();
    // The count comes from a file: a huge or negative NR reads only as many entries as exist.
    for (int i = 1; i <= n && i <= 10000; ++i) {
        const std::string num = std::to_string(i);
        ToolEntry e;
        e.command = ReadRegValue(tools::S, num, "");
        e.name = ReadRegValue(tools::S, "Name_" + num, "");
        e.shortcut = ReadRegValue(tools::S, "Short_" + num, "");
        out.push_back(std::move(e));
    }
    return out;
}

// Deleting the whole key first removes the numbered values left behind by an earlier, longer list;
// the key's default value then receives tools::KeyWarning, and NR is written last.
void writeTools(const std::vector<ToolEntry>& entries)
{
    Registry& reg = *Registry::currentUser();
    const std::string key = studioKey(tools::S);
    reg.deleteKey(key);
    writeRegKeyValue(reg, key, "", tools::KeyWarning);
    // entries[0] is stored under "1", entries[1] under "2", and so on.
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string num = std::to_string(i + 1);
        writeRegKeyValue(reg, key, num, std::string_view(entries[i].command));
        // A separator is its number alone.
        if (entries[i].isSeparator())
            continue;
        writeRegKeyValue(reg, key, "NAME_" + num, std::string_view(entries[i].name));
        writeRegKeyValue(reg, key, "SHORT_" + num, std::string_view(entries[i].shortcut));
    }
    // NR counts every entry, separators included, which matches the 1..NR range that readTools
    // walks.
    writeRegKeyValue(reg, key, "NR", static_cast<int>(entries.size()));
}

// --- Re-open list --------------------------------------------------------------------------------

bool RecentFiles::contains(std::string_view path) const
{
    // Paths match without regard to case, so "C:\A.txt" and "c:\a.txt" count as one entry.
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const std::string& e) { return equalsNoCase(e, path); });
}

// Count holds the highest index, not the number of items, because save writes size-1; it is
// clamped to maxEntries-1, and a negative Count loads nothing.
void RecentFiles::load()
{
    m_items.clear();
    int count = mru::Count.read();
    if (count >= static_cast<int>(maxEntries))
        count = static_cast<int>(maxEntries) - 1;
    // The loop walks from the highest index down and inserts each item at the front, so the stored
    // order is kept; with ITEM_0=a, ITEM_1=b and ITEM_2=c, the inserts give [c], then [b,c], then
    // [a,b,c].
    for (int i = count; i >= 0; --i) {
        const std::string stored = ReadRegValue(mru::S, mru::itemName(i), "");
        // Empty values, files that no longer exist and duplicates are skipped; since the walk runs
        // downward, the higher-indexed copy of a duplicate is the one kept.
        if (stored.empty())
            continue;
        const std::string path = ExpandPathMacros(stored);
        // The error_code overload of exists reports failure as false instead of throwing.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec) || contains(path))
            continue;
        m_items.insert(m_items.begin(), path);
    }
}

// Only ITEM_0 to ITEM_(size-1) are written, so older, higher-numbered items stay in the store but
// are ignored, because Count bounds what load reads; an empty list writes a Count of -1.
void RecentFiles::save() const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        WriteRegValue(mru::S, mru::itemName(static_cast<int>(i)), std::string_view(m_items[i]));
    mru::Count.write(static_cast<int>(m_items.size()) - 1);
}

// When the list is too long, only the first maxEntries items are kept.
void RecentFiles::setItems(std::vector<std::string> items)
{
    m_items = std::move(items);
    if (m_items.size() > maxEntries)
        m_items.resize(maxEntries);
}

// The path is expanded before the comparison so it has the same form that load produces; a path
// already in the list returns false and keeps its position, while a new path goes to the front and
// the last item is dropped if the list is full.
bool RecentFiles::AddRecentFile(std::string_view path)
{
    const std::string expanded = ExpandPathMacros(path);
    if (contains(expanded))
        return false;
    m_items.insert(m_items.begin(), expanded);
    if (m_items.size() > maxEntries)
        m_items.resize(maxEntries);
    return true;
}

} // namespace platform::settings
