// Reads a form's stored layout into the form: the form's own settings, its controls with their
// parents, the bindings of events to the handlers the form's code offers by name, and the form's
// fields. The layout is written in the description format of Description.h:
//
//   object FormConfig: TFormConfig     the form itself; its class is checked
//     Caption = "Config"
//     OnCreate = FormCreate            a handler offered with AddHandler
//     object Panel1: TPanel            a control; the enclosing object is its parent
//       Align = alClient
//     end
//   end
//
// Built in: TPanel, TGroupBox, TLabel, TImage (its Picture a built-in JPEG, decoded while
// reading), TEdit, TButton, TBitBtn and the OpenGL surface TGLViewControl (also under the name
// TGLSceneViewer). A form with components of its own teaches them to the reader with AddClass. Values are pixels at 96 dots per inch; colours,
// cursors and the like are written as the toolkit's identifiers (clNavy, crHandPoint).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Description.h"
#include "DescriptionValues.h"
#include "Forms.h"

using TEventHandler = std::variant<TNotifyEvent, TKeyEvent, TKeyPressEvent, TMouseEvent, TMouseMoveEvent,
                                   TMouseWheelEvent, TCloseQueryEvent>;

class TFormReader : public TDescriptionValues {
 public:
  // Creates a component of a class; parent is the enclosing control, nullptr for the form's
  // non-visual components (whose enclosing object is the form).
  using TFactory = std::function<TComponent*(TComponent* owner, TWinControl* parent)>;
  // Reads one property of a class's own; false when the property is not one of them (the reader
  // then tries the properties every control has). Reports a bad value with Fail.
  using TPropertyReader =
      std::function<bool(TComponent& component, const TDescriptionProperty& property, TFormReader& reader)>;

  TFormReader();

  // Offers a handler under the name that event bindings use.
  void AddHandler(const std::string& name, TEventHandler handler);
  // Teaches the reader a class (or replaces a built-in one).
  void AddClass(const std::string& className, TFactory create, TPropertyReader readProperty = {});
  // Asks for the component of that name to be stored in field once the layout is read; the
  // read fails when there is none, or when it is not a T.
  template <class T>
  void AddField(const std::string& name, T*& field) {
    fields_.push_back({name, [&field](TComponent* c) { return (field = dynamic_cast<T*>(c)) != nullptr; }});
  }

  // Reads the layout into form, whose class the top object must name (any class when formClass
  // is empty). Returns false with a message naming the line at fault in *error (may be nullptr);
  // controls created before the fault stay with the form, which frees them.
  bool Read(std::string_view text, TForm& form, const std::string& formClass, std::string* error);

  // Value readers for property readers (Int, Bool, Text and Fail come with the base): false (with
  // the error recorded) when the value does not have that form.
  bool Color(const TDescriptionProperty& p, TColor& value);
  // One identifier of the table.
  template <class E>
  bool Enum(const TDescriptionProperty& p, const std::vector<std::pair<const char*, E>>& table, E& value) {
    for (const auto& [name, v] : table)
      if (p.Value == name) return value = v, true;
    return Fail(p, "unknown value");
  }
  // Binds an event to the offered handler that the value names; the handler must fit the event.
  template <class E>
  bool Event(const TDescriptionProperty& p, E& event) {
    auto found = handlers_.find(p.Value);
    if (found == handlers_.end()) return Fail(p, "no handler named '" + p.Value + "'");
    const E* handler = std::get_if<E>(&found->second);
    if (!handler) return Fail(p, "handler '" + p.Value + "' does not fit this event");
    event = *handler;
    return true;
  }

 private:
  struct TClass {
    TFactory create;
    TPropertyReader readProperty;
  };
  struct TField {
    std::string name;
    std::function<bool(TComponent*)> bind;
  };

  bool ReadChildren(const TDescriptionNode& node, TForm& form, TWinControl* parent);
  bool ReadComponent(const TDescriptionNode& node, TForm& form, TWinControl* parent);
  bool ControlProperty(TControl& control, const TDescriptionProperty& p);
  bool FontProperty(TControl& control, const TDescriptionProperty& p, bool& handled);
  bool FormProperty(TForm& form, const TDescriptionProperty& p);

  std::map<std::string, TEventHandler> handlers_;
  std::map<std::string, TClass> classes_;
  std::vector<TField> fields_;
  std::map<std::string, std::pair<std::string, int>> classOf_;  // name -> class and line, as read
};

// Reads a layout of built-in classes only, with no handlers or fields, into form.
bool ReadFormDescription(TForm& form, std::string_view text, std::string* error);
