// The run as the bindings see it; see runtime.h.
#include "player/bindings/runtime.h"

#include "pascal/runtime_error.h"
#include "platform/text_encoding.h"
#include "player/bindings/app_objects.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/strings_object.h"
#include "script/decl_line.h"
#include "script/interface_model.h"

namespace player {

Runtime::Runtime(RuntimeHost& host, vcl::Component& form) : m_host(host), m_objects(form)
{
    // Bindings are looked up by key when the interpreter asks for them, through resolveBinding.
    m_bindings.setResolver([this](const std::string& key) { return resolveBinding(*this, key); });
    // When a component leaves the table, its handlers and child objects are dropped with it.
    m_objects.setRemovalListener([this](vcl::Component& c) { forget(c); });
}

Runtime::~Runtime()
{
    // The table is destroyed after the maps forget() uses, so its listener is cleared first.
    m_objects.setRemovalListener({});
}

void Runtime::forget(vcl::Component& component)
{
    // Drops every child object of the component, whatever its path.
    for (auto it = m_children.begin(); it != m_children.end();)
        it = it->first.first == &component ? m_children.erase(it) : std::next(it);
    const pascal::Value object = m_objects.objectOf(&component);
    m_handlers.erase(object.asObject());
}

pascal::Value Runtime::handler(const pascal::HostObject* target, std::string_view event) const
{
    auto it = m_handlers.find(target);
    // A target with no handlers, or an event without one, yields a Nil procedure; fire() treats it
    // as unassigned.
    if (it == m_handlers.end())
        return pascal::Value::proc(pascal::ProcKind::Nil, 0);
    // Event names are upper-cased here and in setHandler, so "OnClick" and "ONCLICK" find the same
    // handler.
    auto h = it->second.byEvent.find(platform::toUpperAscii(event));
    return h == it->second.byEvent.end() ? pascal::Value::proc(pascal::ProcKind::Nil, 0) : h->second;
}

void Runtime::setHandler(pascal::HostObject* target, std::string_view event, const pascal::Value& proc)
{
    Handlers& h = m_handlers[target];
    // The first handler of a target stores a reference to it in keep; later assignments reuse the
    // entry.
    if (!h.keep.get())
        h.keep = pascal::ObjectRef(target);
    h.byEvent[platform::toUpperAscii(event)] = proc;
    if (m_handlerListener)
        m_handlerListener(target, event);
}

bool Runtime::fire(pascal::HostObject* sender, std::string_view event, std::vector<pascal::Value>& args)
{
    // Nothing runs after the run has ended, before an interpreter is attached, or for a freed
    // sender.
    if (m_ended || !m_vm || !sender || sender->freed())
        return false;
    const pascal::Value proc = handler(sender, event);
    // Only script procedures are called; a Nil handler reports false, as unassigned.
    if (proc.procKind() != pascal::ProcKind::Script)
        return false;
    std::vector<pascal::Value> all;
    all.reserve(args.size() + 1);
    all.push_back(pascal::Value::object(sender));
    all.insert(all.end(), args.begin(), args.end());
    try {
        m_vm->call(proc, all);
    } catch (...) {
        // The error goes to fail(), which ends the run; true is returned because the handler was
        // found and started, and `args` keeps its old values.
        fail(std::current_exception());
        return true;
    }
    // The sender takes slot 0, so argument i comes back from slot i + 1.
    for (std::size_t i = 0; i < args.size(); ++i)
        args[i] = std::move(all[i + 1]);
    return true;
}

bool Runtime::fire(vcl::Component& sender, std::string_view event, std::vector<pascal::Value>& args)
{
    const pascal::Value object = m_objects.objectOf(&sender);
    return fire(object.asObject(), event, args);
}

bool Runtime::fire(vcl::Component& sender, std::string_view event)
{
    std::vector<pascal::Value> none;
    return fire(sender, event, none);
}

void Runtime::fail(std::exception_ptr error)
{
    // Only the first failure reaches the failure handler; later ones after the run has ended are
    // dropped.
    if (m_ended)
        return;
    m_ended = true;
    if (m_failure)
        m_failure(error);
}

pascal::Value Runtime::application()
{
    // Created on first request; every later call returns the same object.
    if (!m_application.get())
        m_application = pascal::ObjectRef(new ApplicationObject);
    return m_application.value();
}

pascal::Value Runtime::screen()
{
    if (!m_screen.get())
        m_screen = pascal::ObjectRef(new ScreenObject);
    return m_screen.value();
}

pascal::Value Runtime::playList()
{
    if (!m_playList.get())
        m_playList = pascal::ObjectRef(new StringListObject(this, "TInternalPlayList"));
    return m_playList.value();
}

pascal::Value Runtime::childOf(vcl::Component& component, const std::string& path,
                               const std::function<pascal::HostObject*(pascal::ObjectRef owner)>& make)
{
    // The path is upper-cased, so Memo1.Lines and Memo1.LINES share one object.
    auto key = std::make_pair(&component, platform::toUpperAscii(path));
    auto it = m_children.find(key);
    if (it == m_children.end()) {
        // make runs only on first use for a key; the new object gets the component's script object
        // as its owner.
        pascal::ObjectRef owner(m_objects.objectOf(&component).asObject());
        it = m_children.emplace(key, pascal::ObjectRef(make(owner))).first;
    }
    return it->second.value();
}

pascal::Value Runtime::stringsOf(vcl::Component& component, const std::string& path)
{
    return childOf(component, path,
                   [&](pascal::ObjectRef owner) { return new ModelStringsObject(owner, path); });
}

pascal::Value Runtime::nestedOf(vcl::Component& component, const std::string& path, const vcl::ClassInfo& cls)
{
    return childOf(component, path,
                   [&](pascal::ObjectRef owner) { return new NestedObject(owner, path, cls); });
}

void bindVariables(Runtime& rt, pascal::Interpreter& vm)
{
    vcl::Component& form = rt.form();
    const pascal::Value self = rt.objects().objectOf(&form);
    vm.setVariable("SELF", self);
    vm.setVariable(platform::toUpperAscii(form.name()), self);
    vm.setVariable("APPLICATION", rt.application());
    vm.setVariable("INTERNALPLAYLIST", rt.playList());
    vm.setVariable("SCREEN", rt.screen());
    // Unnamed components get no variable; names are upper-cased like SELF and the rest.
    for (const auto& c : form.components())
        if (!c->name().empty())
            vm.setVariable(platform::toUpperAscii(c->name()), rt.objects().objectOf(c.get()));
}

// ---- the declared interface ------------------------------------------------------------------------

std::vector<InterfaceName> declaredInterfaceNames()
{
    const script::InterfaceModel& model = script::InterfaceModel::system();
    std::vector<InterfaceName> out;
    for (const auto& r : model.routines()) {
        const auto sig = script::parseSignature(r.line);
        // Lines that do not parse, or parse without a name, are skipped.
        if (sig && !sig->name.empty())
            out.push_back({"routine", sig->name, platform::toUpperAscii(sig->name)});
    }
    for (const auto& c : model.classes()) {
        const std::string cls = platform::toUpperAscii(c.name);
        for (const std::string& m : c.methods) {
            const auto sig = script::parseSignature(m);
            if (sig && !sig->name.empty())
                out.push_back(
                    {"method", c.name + "." + sig->name, cls + "." + platform::toUpperAscii(sig->name)});
        }
        for (const auto& p : c.properties) {
            const std::string key = cls + "." + platform::toUpperAscii(p.name);
            // A read-write property gives two entries, e.g. TControl.Caption gives
            // TCONTROL.CAPTION:GET and TCONTROL.CAPTION:SET; a read-only or write-only one gives
            // only its accessor.
            if (p.access != script::Access::WriteOnly)
                out.push_back({"property", c.name + "." + p.name + " (read)", key + ":GET"});
            if (p.access != script::Access::ReadOnly)
                out.push_back({"property", c.name + "." + p.name + " (write)", key + ":SET"});
        }
    }
    return out;
}

} // namespace player
