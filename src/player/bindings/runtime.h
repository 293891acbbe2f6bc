// The run of one project as the host bindings see it: the form and its objects, the handlers the
// script assigned to events, the interpreter that runs them, and the host around it.
//
// Handlers are kept here, not in the model: a script assigns a procedure (Button1.OnClick :=
// @Button1OnClick) and the views report events by component and event name, so fire() looks the
// handler up and calls it with the sender first. A run-time error or an ExitProcess inside a handler
// is not the view's business: it goes to the failure handler, which ends the run.
#pragma once

#include "pascal/bindings.h"
#include "pascal/interpreter.h"
#include "player/bindings/host_objects.h"
#include "player/bindings/runtime_host.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace player {

class StringsObject;

class Runtime {
public:
    Runtime(RuntimeHost& host, vcl::Component& form);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    RuntimeHost& host() { return m_host; }
    vcl::Component& form() { return m_objects.form(); }
    ObjectTable& objects() { return m_objects; }
    // Every binding of the script interface, for the interpreter.
    const pascal::Bindings& bindings() const { return m_bindings; }

    // The interpreter running the program; handlers are called on it.
    void attach(pascal::Interpreter* vm) { m_vm = vm; }
    pascal::Interpreter* vm() const { return m_vm; }

    // ---- event handlers
    pascal::Value handler(const pascal::HostObject* target, std::string_view event) const;
    void setHandler(pascal::HostObject* target, std::string_view event, const pascal::Value& proc);
    // Told whenever a handler is assigned (the timers start and stop by it).
    void setHandlerListener(std::function<void(pascal::HostObject*, std::string_view event)> listener)
    {
        m_handlerListener = std::move(listener);
    }
    // Calls the handler of `event` with the sender first, then `args`; the var parameters' new values
    // come back in `args`. False when no handler is assigned or the run has ended.
    bool fire(pascal::HostObject* sender, std::string_view event, std::vector<pascal::Value>& args);
    bool fire(vcl::Component& sender, std::string_view event, std::vector<pascal::Value>& args);
    bool fire(vcl::Component& sender, std::string_view event); // a TNotifyEvent

    // Where errors and ends inside handlers go (RuntimeError, Halt, anything else).
    void setFailureHandler(std::function<void(std::exception_ptr)> handler)
    {
        m_failure = std::move(handler);
    }
    void fail(std::exception_ptr error);
    bool ended() const { return m_ended; }

    // ---- shared objects
    pascal::Value application();
    pascal::Value screen();
    pascal::Value playList();
    // The one TStrings object of a component's list property (Memo1.Lines, ListBox1.Items).
    pascal::Value stringsOf(vcl::Component& component, const std::string& path);
    // The one nested object of a component (Label1.Font).
    pascal::Value nestedOf(vcl::Component& component, const std::string& path, const vcl::ClassInfo& cls);
    // The one object of a component's property at `path`, made by `make` (given the component's
    // object) on first use.
    pascal::Value childOf(vcl::Component& component, const std::string& path,
                          const std::function<pascal::HostObject*(pascal::ObjectRef owner)>& make);

private:
    void forget(vcl::Component& component);

    RuntimeHost& m_host;
    ObjectTable m_objects;
    pascal::Bindings m_bindings;
    pascal::Interpreter* m_vm = nullptr;
    struct Handlers {
        pascal::ObjectRef keep;
        std::map<std::string, pascal::Value> byEvent; // upper-case event name
    };
    std::map<const pascal::HostObject*, Handlers> m_handlers;
    std::function<void(pascal::HostObject*, std::string_view)> m_handlerListener;
    std::function<void(std::exception_ptr)> m_failure;
    bool m_ended = false;
    pascal::ObjectRef m_application, m_screen, m_playList;
    std::map<std::pair<vcl::Component*, std::string>, pascal::ObjectRef> m_children;
    friend class RuntimeObserver;
    std::unique_ptr<vcl::ComponentObserver> m_observer;
};

// Binds the exported variables of a program to the run's objects: SELF and the form's name to the
// form, APPLICATION, INTERNALPLAYLIST, SCREEN, and each component by its name.
void bindVariables(Runtime& rt, pascal::Interpreter& vm);

// Declared names and whether they are bound: the keys of every routine, method and property accessor
// of the script interface (as the interpreter asks for them), and whether `bindings` answers each.
struct InterfaceName {
    std::string family; // "routine", "method", "property"
    std::string name;   // "ShowMessage", "TStrings.Add", "TControl.Caption (read)"
    std::string key;    // "SHOWMESSAGE", "TSTRINGS.ADD", "TCONTROL.CAPTION:GET"
};
std::vector<InterfaceName> declaredInterfaceNames();

} // namespace player
