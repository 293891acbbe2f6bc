// Text to speech on eSpeak NG. The text is synthesised into samples first and then played on the
// audio engine as one channel (or written to the WAV file TTS_SetOutput named), so pausing, resuming
// and the reading position follow that channel. The "engines" are eSpeak's voices. Where the runtime
// has no speech synthesiser, or eSpeak has no voice, the routines that speak raise "not available";
// TTS_CheckInstallation answers false.
#include "player/audio/audio_engine.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/not_available.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <algorithm>
#include <filesystem>
#include <vector>

#ifdef LMB_HAVE_ESPEAK
#include "platform/whole_file.h"

#include <espeak-ng/speak_lib.h>
#endif

namespace player {
namespace {

using pascal::HostCall;
using pascal::Value;

#ifdef LMB_HAVE_ESPEAK

// A WordMark records one word event from eSpeak: when its audio starts and where its text starts.
struct WordMark {
    // This is milliseconds from the start of the synthesised audio, as eSpeak reports it in a word
    // event.
    int audioMs;
    int textPos; // 1-based character position
};

// This state is shared by all speech routines for the life of the process. The samples and pending
// fields hold data only during one synthesis inside say.
struct Speech {
    // This is set after the first initialisation attempt, so a failed start is not retried on
    // every call.
    bool tried = false;
    int rate = 0; // samples per second, 0 when eSpeak did not start
    // This is the WAV output path. An empty path means speech plays on the audio engine instead.
    std::string output;
    // This is the audio engine channel of the current utterance. It is 0 when nothing has been
    // started or when the speech went to a file.
    int handle = 0;
    // These are the word marks of the last utterance, which TTS_GetPosition reads.
    std::vector<WordMark> marks;
    std::vector<std::int16_t> samples; // while synthesising
    // Word events gather here through collect and are then moved into marks.
    std::vector<WordMark> pending;
};

Speech& speech()
{
    // The state is created on first use and shared by every call.
    static Speech s;
    return s;
}

// eSpeak calls this with each block of samples and its events. Samples are appended, only word
// events are kept, and returning 0 lets synthesis continue.
int collect(short* wav, int count, espeak_EVENT* events)
{
    Speech& s = speech();
    if (wav && count > 0)
        s.samples.insert(s.samples.end(), wav, wav + count);
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e)
        if (e->type == espeakEVENT_WORD)
            s.pending.push_back({e->audio_position, e->text_position});
    return 0;
}

bool started()
{
    Speech& s = speech();
    if (!s.tried) {
        s.tried = true;
        // In synchronous mode, espeak_Synth hands all audio to the callback before returning. A
        // positive return value is the sample rate.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (rate > 0) {
            s.rate = rate;
            espeak_SetSynthCallback(collect);
        }
    }
    return s.rate > 0;
}

bool hasVoice()
{
    if (!started())
        return false;
    const espeak_VOICE** voices = espeak_ListVoices(nullptr);
    // The voice list ends with a null entry, so a non-null first entry means there is at least one
    // voice.
    return voices && voices[0];
}

void require(const char* name)
{
    if (!hasVoice())
        notAvailable(name);
}

std::string wavFile(const std::vector<std::int16_t>& samples, int rate)
{
    std::string h;
    auto u32 = [&h](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&h](std::uint32_t v) {
        h.push_back(static_cast<char>(v & 0xFF));
        h.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    // Each 16-bit sample takes two bytes, and the RIFF size is 36 plus the data bytes. For
    // example, 1000 samples give a data size of 2000 and a RIFF size of 2036.
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    h += "RIFF";
    u32(36 + bytes);
    h += "WAVEfmt ";
    u32(16);
    // The fields are PCM format, one channel, the sample rate, a byte rate of rate * 2, a block of
    // 2 bytes and 16 bits per sample. Together they make a 44-byte header.
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    h += "data";
    u32(bytes);
    // The samples follow the header directly as 16-bit values.
    h.append(reinterpret_cast<const char*>(samples.data()), bytes);
    return h;
}

void say(const std::string& text, unsigned flags)
{
    Speech& s = speech();
    // Any previous channel is stopped before synthesis starts, and the state is reset so the new
    // utterance starts from empty buffers.
    if (s.handle)
        audio::engine().stop(s.handle);
    s.handle = 0;
    s.samples.clear();
    s.pending.clear();
    // The text is read as UTF-8 with positions counted in characters. The extra flags select SSML
    // for TTS_Inject.
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | flags, nullptr,
                 nullptr);
    // This waits until eSpeak has delivered everything, so samples and pending are complete before
    // they are used.
    espeak_Synchronize();
    s.marks = std::move(s.pending);
    // When an output file is set, nothing plays and handle stays 0. Pause, resume and position
    // then have no effect.
    if (!s.output.empty()) {
        if (!platform::writeFileAtomically(std::filesystem::u8path(s.output), wavFile(s.samples, s.rate)))
            throw pascal::RuntimeError("Cannot write file \"" + s.output + "\"");
    } else if (!s.samples.empty()) {
        // The samples move into the engine. A synthesis that produced no samples starts no
        // channel.
        s.handle = audio::engine().playSamples(std::move(s.samples), s.rate, {});
    }
    // A moved-from vector is in a valid but unspecified state, so clearing it leaves samples empty
    // for the next call.
    s.samples.clear();
}

void ttsSpeak(Runtime&, HostCall& c)
{
    require("TTS_Speak");
    say(c.arg(0).asString(), 0);
}
void ttsInject(Runtime&, HostCall& c)
{
    require("TTS_Inject");
    say(c.arg(0).asString(), espeakSSML);
}
void ttsPause(Runtime&, HostCall&)
{
    // Without a channel, pause, resume and stop do nothing rather than raise an error.
    if (speech().handle)
        audio::engine().pause(speech().handle);
}
void ttsResume(Runtime&, HostCall&)
{
    if (speech().handle)
        audio::engine().resume(speech().handle);
}
void ttsStop(Runtime&, HostCall&)
{
    if (speech().handle)
        audio::engine().stop(speech().handle);
    speech().handle = 0;
}
void ttsPaused(Runtime&, HostCall& c)
{
    // This is also false when nothing is playing.
    c.result = Value::boolean(speech().handle &&
                              audio::engine().state(speech().handle) == audio::ChannelState::Paused);
}
// The character position of the word being spoken (0 before the first one).
void ttsPosition(Runtime&, HostCall& c)
{
    const Speech& s = speech();
    int pos = 0;
    if (s.handle) {
        // The engine reports its position in seconds, which is turned into milliseconds to compare
        // with the marks.
        const auto ms = static_cast<int>(audio::engine().position(s.handle) * 1000);
        // The last mark at or before the current time wins. With marks (0 ms, 1) and (400 ms, 7),
        // at 0.5 s the position is 7.
        for (const WordMark& m : s.marks)
            if (m.audioMs <= ms)
                pos = m.textPos;
    }
    c.result = Value::integer(pos);
}

int parameter(espeak_PARAMETER p)
{
    // The second argument asks eSpeak for the current value rather than the default. The result is
    // 0 when eSpeak did not start.
    return started() ? espeak_GetParameter(p, 1) : 0;
}
void setParameter(espeak_PARAMETER p, std::int64_t value, int lo, int hi)
{
    // Values are clamped before the int cast, so a pitch of 150 is set as 100. Without eSpeak
    // nothing is set.
    if (started())
        espeak_SetParameter(p, static_cast<int>(std::clamp<std::int64_t>(value, lo, hi)), 0);
}
// Speed relative to the normal rate, in percent.
void ttsRealTime(Runtime&, HostCall& c)
{
    // A rate equal to espeakRATE_NORMAL gives 100 and twice that rate gives 200. Integer division
    // rounds down.
    c.result = Value::integer(parameter(espeakRATE) * 100 / espeakRATE_NORMAL);
}
void ttsSetSpeed(Runtime&, HostCall& c)
{
    setParameter(espeakRATE, c.arg(0).asInt(), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}
void ttsGetSpeed(Runtime&, HostCall& c)
{
    c.result = Value::integer(parameter(espeakRATE));
}
void ttsSetPitch(Runtime&, HostCall& c)
{
    setParameter(espeakPITCH, c.arg(0).asInt(), 0, 100);
}
void ttsGetPitch(Runtime&, HostCall& c)
{
    c.result = Value::integer(parameter(espeakPITCH));
}
void ttsSetVolume(Runtime&, HostCall& c)
{
    // Volume uses the range 0..200 here, in the info record and in the dialog.
    setParameter(espeakVOLUME, c.arg(0).asInt(), 0, 200);
}
void ttsGetVolume(Runtime&, HostCall& c)
{
    c.result = Value::integer(parameter(espeakVOLUME));
}
void ttsSetOutput(Runtime&, HostCall& c)
{
    // An empty name switches back to playing through the audio engine.
    speech().output = c.arg(0).asString();
}
void ttsCheck(Runtime&, HostCall& c)
{
    c.result = Value::boolean(hasVoice());
}

void ttsEngines(Runtime& rt, HostCall& c)
{
    // A list is always returned, and it stays empty when eSpeak did not start.
    auto* list = new StringListObject(&rt);
    c.result = Value::object(list);
    if (!started())
        return;
    // Voices without a name appear as empty strings, so each voice still has one entry.
    if (const espeak_VOICE** voices = espeak_ListVoices(nullptr))
        for (const espeak_VOICE** v = voices; *v; ++v)
            list->add((*v)->name ? (*v)->name : "");
}
void ttsSelect(Runtime&, HostCall& c)
{
    require("TTS_SelectEngine");
    const std::string name = c.arg(0).asString();
    // Any result other than EE_OK, such as for an unknown name, becomes a runtime error.
    if (espeak_SetVoiceByName(name.c_str()) != EE_OK)
        throw pascal::RuntimeError("Speech engine \"" + name + "\" not found");
}
// Name, Language, Manufacturer, Product, ModeID, EngineID, Speaker, Style, Gender, Age, Features,
// Interfaces, MaxPitch, MinPitch, MaxRealTime, MinRealTime, MaxSpeed, MinSpeed, MaxVolume, MinVolume.
void ttsInfo(Runtime&, HostCall& c)
{
    require("TTS_SelectedEngineInfo");
    const espeak_VOICE* v = espeak_GetCurrentVoice();
    std::string language;
    if (v && v->languages && v->languages[0])
        language = v->languages + 1; // after the priority byte
    // eSpeak's gender code 1 gives "Male" and 2 gives "Female"; any other code gives an empty
    // string.
    const char* gender = !v ? "" : v->gender == 1 ? "Male" : v->gender == 2 ? "Female" : "";
    const std::string name = v && v->name ? v->name : "";
    const std::string id = v && v->identifier ? v->identifier : "";
    // The record has twenty fields in the order of the comment above: nine strings, then eleven
    // numbers starting from Age.
    pascal::RecRep* r = pascal::rep::newRec(20);
    // Manufacturer and Product both name the synthesiser. The voice identifier serves as both
    // ModeID and EngineID, and the voice name also serves as Speaker.
    const std::string texts[9] = {name, language, "eSpeak NG", "eSpeak NG", id, id, name, "Normal", gender};
    for (int i = 0; i < 9; ++i)
        r->fields()[i] = Value::string(texts[i]);
    // MaxRealTime and MinRealTime: the speed range relative to the normal rate, in percent.
    const std::int64_t numbers[11] = {v ? v->age : 0,
                                      0,
                                      0,
                                      100,
                                      0,
                                      100 * espeakRATE_MAXIMUM / espeakRATE_NORMAL,
                                      100 * espeakRATE_MINIMUM / espeakRATE_NORMAL,
                                      espeakRATE_MAXIMUM,
                                      espeakRATE_MINIMUM,
                                      200,
                                      0};
    // Fields 9 to 19 are Age, Features 0 and Interfaces 0, pitch 100..0, speed in percent and then
    // in words per minute, and volume 200..0. These are the same ranges that setParameter clamps
    // to.
    for (int i = 0; i < 11; ++i)
        r->fields()[9 + i] = Value::integer(numbers[i]);
    Value out;
    // The record is handed to a Value, which is then copied into the result.
    out.adoptRec(r);
    c.result = out;
}

// TTS_Dialog(sdAbout | sdGeneral | sdLexicon | sdTranslate, ParentWnd). eSpeak has no lexicon or
// translation editor.
void ttsDialog(Runtime& rt, HostCall& c)
{
    require("TTS_Dialog");
    const auto kind = c.arg(0).asInt();
    // Kind 0 shows the version in a message box, and kind 1 opens the settings dialog. Kind 2 and
    // every other value raise "not available".
    if (kind == 0) {
        const char* data = nullptr;
        const char* version = espeak_Info(&data);
        rt.host().messageBox(std::string("eSpeak NG speech synthesiser, version ") + (version ? version : ""),
                             "About", 0x40);
        return;
    }
    if (kind != 1)
        notAvailable(kind == 2 ? "The speech lexicon" : "Speech translation");
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Speech"));
    auto* form = new QFormLayout(&dialog);
    // Each spin box starts at eSpeak's current value and uses the same range as the matching
    // setter, so its value needs no clamping.
    auto spin = [&](const QString& label, espeak_PARAMETER p, int lo, int hi) {
        auto* s = new QSpinBox(&dialog);
        s->setRange(lo, hi);
        s->setValue(parameter(p));
        // The accessible name is the label without its mnemonic ampersand and its colon.
        s->setAccessibleName(QString(label).remove('&').remove(':'));
        form->addRow(label, s);
        return s;
    };
    QSpinBox* speed = spin(QStringLiteral("&Speed (words per minute):"), espeakRATE, espeakRATE_MINIMUM,
                           espeakRATE_MAXIMUM);
    QSpinBox* pitch = spin(QStringLiteral("&Pitch:"), espeakPITCH, 0, 100);
    QSpinBox* volume = spin(QStringLiteral("&Volume:"), espeakVOLUME, 0, 200);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // The settings change only on OK; Cancel leaves eSpeak as it was.
    if (dialog.exec() == QDialog::Accepted) {
        espeak_SetParameter(espeakRATE, speed->value(), 0);
        espeak_SetParameter(espeakPITCH, pitch->value(), 0);
        espeak_SetParameter(espeakVOLUME, volume->value(), 0);
    }
}

#else // no speech synthesiser in this build

// In this build, every routine that needs speech raises "not available" under the name "Speech".
void ttsMissing(Runtime&, HostCall&)
{
    notAvailable("Speech");
}
void ttsCheck(Runtime&, HostCall& c)
{
    c.result = Value::boolean(false);
}
void ttsEngines(Runtime& rt, HostCall& c)
{
    c.result = Value::object(new StringListObject(&rt));
}
// These names map onto ttsMissing, so the table below compiles unchanged in both builds.
#define ttsSpeak ttsMissing
#define ttsInject ttsMissing
#define ttsPause ttsMissing
#define ttsResume ttsMissing
#define ttsStop ttsMissing
#define ttsPaused ttsMissing
#define ttsPosition ttsMissing
#define ttsRealTime ttsMissing
#define ttsSetSpeed ttsMissing
#define ttsGetSpeed ttsMissing
#define ttsSetPitch ttsMissing
#define ttsGetPitch ttsMissing
#define ttsSetVolume ttsMissing
#define ttsGetVolume ttsMissing
#define ttsSetOutput ttsMissing
#define ttsSelect ttsMissing
#define ttsInfo ttsMissing
#define ttsDialog ttsMissing

#endif

// TTS_GetEngines and TTS_CheckInstallation answer in both builds, with an empty list and false
// when there is no speech.
constexpr BindingRow kRows[] = {
    routine("TTS_GetEngines", ttsEngines),
    routine("TTS_SelectEngine", ttsSelect),
    routine("TTS_SelectedEngineInfo", ttsInfo),
    routine("TTS_Dialog", ttsDialog),
    routine("TTS_Speak", ttsSpeak),
    routine("TTS_Inject", ttsInject),
    routine("TTS_Pause", ttsPause),
    routine("TTS_Resume", ttsResume),
    routine("TTS_Stop", ttsStop),
    routine("TTS_Paused", ttsPaused),
    routine("TTS_GetPosition", ttsPosition),
    routine("TTS_RealTime", ttsRealTime),
    routine("TTS_SetSpeed", ttsSetSpeed),
    routine("TTS_GetSpeed", ttsGetSpeed),
    routine("TTS_SetPitch", ttsSetPitch),
    routine("TTS_GetPitch", ttsGetPitch),
    routine("TTS_SetVolume", ttsSetVolume),
    routine("TTS_GetVolume", ttsGetVolume),
    routine("TTS_SetOutput", ttsSetOutput),
    routine("TTS_CheckInstallation", ttsCheck),
};

} // namespace

std::span<const BindingRow> speechBindings()
{
    return kRows;
}

} // namespace player
