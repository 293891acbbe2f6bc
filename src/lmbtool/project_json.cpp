// JSON, form text and failure texts for lmbtool's project commands; see project_json.h. The JSON
// itself, its text in both directions, is the nlohmann-json library's.
#include "lmbtool/project_json.h"

#include "platform/lang.h"
#include "platform/text_encoding.h"
#include "vcl/text_form.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace lmbtool {

namespace {

using Ordered = nlohmann::ordered_json;

// Deeper nesting than any file of ours has is refused before it can exhaust the stack.
constexpr int kMaxDepth = 64;

// Text for the library, which takes UTF-8 only: text made on Windows is taken in its code page.
std::string utf8(std::string_view s)
{
    return platform::isValidUtf8(s) ? std::string(s) : platform::ansiToUtf8(s);
}

Json fromLibrary(const Ordered& v)
{
    Json j;
    switch (v.type()) {
    case Ordered::value_t::null:
    case Ordered::value_t::discarded:
        break;
    case Ordered::value_t::boolean:
        j.kind = Json::Kind::Bool;
        j.flag = v.get<bool>();
        break;
    case Ordered::value_t::number_integer:
    case Ordered::value_t::number_unsigned:
        j.kind = Json::Kind::Number;
        j.integer = v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>()) : v.get<int64_t>();
        j.number = v.get<double>();
        break;
    case Ordered::value_t::number_float:
        j.kind = Json::Kind::Number;
        j.number = v.get<double>();
        j.integer =
            std::isfinite(j.number) && std::fabs(j.number) < 9.2e18 ? static_cast<int64_t>(j.number) : 0;
        break;
    case Ordered::value_t::string:
        j.kind = Json::Kind::String;
        j.text = v.get<std::string>();
        break;
    case Ordered::value_t::array:
        j.kind = Json::Kind::Array;
        for (const auto& item : v)
            j.items.push_back(fromLibrary(item));
        break;
    case Ordered::value_t::object:
        j.kind = Json::Kind::Object;
        for (const auto& [key, item] : v.items())
            j.members.emplace_back(key, fromLibrary(item));
        break;
    case Ordered::value_t::binary:
        break;
    }
    return j;
}

} // namespace

// The writer streams: brackets, commas and keys go out as they come, each scalar as the library
// writes it, so the text is the library's own and nothing is held back for a whole document.
struct JsonWriter::State {
    std::vector<bool> first; // per open container: nothing written in it yet
    bool afterKey = false;
};

JsonWriter::JsonWriter(std::string& out) : m_out(out), m_state(std::make_unique<State>())
{}

JsonWriter::~JsonWriter() = default;

void JsonWriter::separate()
{
    if (m_state->afterKey) {
        m_state->afterKey = false;
        return;
    }
    if (!m_state->first.empty()) {
        if (!m_state->first.back())
            m_out += ',';
        m_state->first.back() = false;
    }
}

void JsonWriter::add(Ordered&& v)
{
    separate();
    m_out += v.dump();
}

void JsonWriter::beginObject()
{
    separate();
    m_out += '{';
    m_state->first.push_back(true);
}

void JsonWriter::endObject()
{
    m_state->first.pop_back();
    m_out += '}';
}

void JsonWriter::beginArray()
{
    separate();
    m_out += '[';
    m_state->first.push_back(true);
}

void JsonWriter::endArray()
{
    m_state->first.pop_back();
    m_out += ']';
}

void JsonWriter::key(std::string_view name)
{
    separate();
    m_out += Ordered(utf8(name)).dump();
    m_out += ':';
    m_state->afterKey = true;
}

void JsonWriter::value(std::string_view text)
{
    add(Ordered(utf8(text)));
}

void JsonWriter::value(int64_t number)
{
    add(Ordered(number));
}

void JsonWriter::value(double number)
{
    add(Ordered(number));
}

void JsonWriter::value(bool flag)
{
    add(Ordered(flag));
}

void JsonWriter::null()
{
    add(Ordered(nullptr));
}

void JsonWriter::beginText()
{
    separate();
    m_out += '"';
}

void JsonWriter::textPiece(std::string_view utf8)
{
    // The library's escaping of the piece, without its quotes.
    const std::string quoted = Ordered(std::string(utf8)).dump();
    m_out.append(quoted, 1, quoted.size() - 2);
}

void JsonWriter::endText()
{
    m_out += '"';
}

const Json* Json::find(std::string_view name) const
{
    for (const auto& [k, v] : members)
        if (k == name)
            return &v;
    return nullptr;
}

Json parseJson(std::string_view text)
{
    const auto guard = [](int depth, Ordered::parse_event_t, Ordered&) {
        if (depth > kMaxDepth)
            throw platform::Error("JSON error: nested too deeply");
        return true;
    };
    try {
        return fromLibrary(Ordered::parse(text, guard));
    } catch (const Ordered::exception& e) {
        throw platform::Error(std::string("JSON error: ") + e.what());
    }
}

std::string formStreamToText(std::string_view stream)
{
    return vcl::componentStreamToText(stream, "\n");
}

std::string loadFailureText(project::LoadFailure failure, const std::filesystem::path& path)
{
    using project::LoadFailure;
    const std::string p = path.string();
    switch (failure) {
    case LoadFailure::Missing:
        return platform::formatMessage(platform::GetLangString("SCantOpenInexistentFile"), {p});
    case LoadFailure::BadFormat:
        return platform::formatMessage(platform::GetLangString("SBADFORMAT"), {p});
    case LoadFailure::BadPassword:
        return platform::GetLangString("SBADPASS");
    case LoadFailure::VersionTooNew:
        return platform::formatMessage(platform::GetLangString("SFORNEWVERSIONOFEDITOR"),
                                       {p, std::string(project::kMakerAddress)});
    case LoadFailure::Damaged:
        break;
    }
    return platform::formatMessage(platform::GetLangString("SERORLOADINGPROJ"), {p});
}

} // namespace lmbtool
