// lmbtool export FILE.lmb DIR [options]: the studio's Export without a window. The log goes to
// standard output, one entry a line, then the report; the status is 0 when the export succeeded and
// 1 when it failed or could not start (2 for a wrong command line).
//
//   --prefix P              base name of the files made (default: the project's name)
//   --single                append the project to the runtime (default: copy it beside)
//   --no-autorun            no Autorun.inf, autorun.sh or backup .ini
//   --version 1.2.3.4       file version of the runtime copy (default 1.0.0.0)
//   --company C             company name in its version information
//   --description D         file description in its version information
//   --runtime full|nobass|PATH   the runtime to copy (default: full)
//   --compress              pack the runtime with the executable packer
//   --bundle, --no-bundle   copy the runtime's libraries into lib/ (default: on for folder exports)
#include "export/export_command.h"
#include "lmbtool/command.h"
#include "platform/text_encoding.h"
#include "project/project_file.h"
#include "vcl/component.h"
#include "vcl/form_stream.h"

#include <cstdio>
#include <map>

namespace lmbtool {
namespace {

namespace fs = std::filesystem;
using namespace exporting;

class StdoutLog : public ExportLog {
public:
    void add(LogKind kind, const std::string& text) override
    {
        static const char* const kKinds[] = {"Information", "Warning", "Error"};
        std::printf("%s: %s\n", kKinds[static_cast<int>(kind)], text.c_str());
    }
    void setSummary(const std::string& caption, const std::string& text) override
    {
        (void)caption;
        std::string shown;
        for (const char c : text) {
            if (c != '\r')
                shown += c;
        }
        std::printf("%s\n", shown.c_str());
    }
};

void collectClasses(const vcl::Component& c, std::vector<std::string>& out)
{
    out.push_back(c.classInfo().name);
    for (const auto& owned : c.components())
        collectClasses(*owned, out);
}

int usage()
{
    std::fprintf(
        stderr,
        "usage: lmbtool export FILE.lmb DIR [OPTIONS]\n"
        "  --prefix P               base name of the files made (default: the project's name)\n"
        "  --single                 append the project to the runtime (default: copy it beside)\n"
        "  --no-autorun             no Autorun.inf, autorun.sh or backup .ini\n"
        "  --version 1.2.3.4        file version of the runtime copy (default 1.0.0.0)\n"
        "  --company C              company name in its version information\n"
        "  --description D          file description in its version information\n"
        "  --runtime full|nobass|PATH  the runtime to copy (default: full)\n"
        "  --compress               pack the runtime with the executable packer\n"
        "  --bundle, --no-bundle    copy the runtime's libraries into lib/ (default: on without --single)\n");
    return kUsageError;
}

int exportCommand(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    bool single = false, noAutorun = false, compress = false;
    std::optional<bool> bundle;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--single")
            single = true;
        else if (a == "--no-autorun")
            noAutorun = true;
        else if (a == "--compress")
            compress = true;
        else if (a == "--bundle" || a == "--no-bundle")
            bundle = a == "--bundle";
        else if (a == "--prefix" || a == "--version" || a == "--company" || a == "--description" ||
                 a == "--runtime") {
            if (i + 1 >= args.size())
                return usage();
            values[a] = args[++i];
        } else if (a.rfind("--", 0) == 0)
            return usage();
        else
            positional.push_back(a);
    }
    if (positional.size() != 2)
        return usage();

    ExportProject project;
    project.file = fs::absolute(platform::pathFromText(positional[0]));
    try {
        const project::ProjectFileContents contents = project::readProjectFile(project.file);
        project.scriptLines = contents.values.lines;
        std::vector<std::string> classes;
        try {
            collectClasses(*vcl::readFormStream(contents.values.formStream), classes);
        } catch (const std::exception&) {
            // A form the reader refuses holds no Flash object it could name.
        }
        project.usesFlash = usesFlash(classes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lmbtool: %s\n", e.what());
        return 1;
    }

    ExportOptions o;
    o.prefix = values.count("--prefix") ? values["--prefix"] : platform::pathText(project.file.stem());
    o.folder = positional[1];
    const std::string runtime = values.count("--runtime") ? values["--runtime"] : "full";
    o.runtime = runtime == "full"     ? RuntimeChoice::Full
                : runtime == "nobass" ? RuntimeChoice::NoBass
                                      : RuntimeChoice::Custom;
    o.runtimePath = o.runtime == RuntimeChoice::Custom ? runtime : runtimePathFor(o.runtime);
    o.singleExe = single;
    o.createAutorunInf = !noAutorun;
    o.compress = compress;
    o.bundleLibraries = bundle.value_or(!single);
    o.companyName = values["--company"];
    o.fileDescription = values["--description"];
    o.fileVersion = values.count("--version") ? values["--version"] : "1.0.0.0";
    std::error_code ec;
    o.includeFlash = project.usesFlash && fs::is_regular_file(flashCabinet(), ec) && o.createAutorunInf;
    o.appendFlashCommandLine = project.usesFlash;

    if (const auto problem = checkExportOptions(o)) {
        std::fprintf(stderr, "lmbtool: %s\n", problem->text.c_str());
        return 1;
    }
    StdoutLog log;
    PlainPackerRunner packer;
    return exportProject(project, o, log, packer).succeeded ? 0 : 1;
}

} // namespace

LMBTOOL_COMMAND("export",
                "FILE.lmb DIR [OPTIONS]  export as the studio does (`lmbtool export` lists the options)",
                exportCommand);

} // namespace lmbtool
