// Reads form layouts. In order: the identifier tables of the built-in enumerations; each built-in
// class's own properties (panel, image, edit, button, bit button); then the reader itself: the
// whole layout and its fields, one component, the font, the properties every control has and the
// form's own.
#include "FormReader.h"

#include <algorithm>

#include "EmbeddedResources.h"
#include "Failure.h"
#include "JpegImage.h"

namespace {

// Color accepts exactly these names, case included: clNavy is read, while clRed or clnavy fails as
// an unknown colour.
const std::vector<std::pair<const char*, TColor>> kColors = {
    {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}, {"clWindow", clWindow},
    {"clGradientActiveCaption", clGradientActiveCaption}, {"clBlack", clBlack}, {"clNavy", clNavy},
    {"clMoneyGreen", clMoneyGreen}};
const std::vector<std::pair<const char*, TAlign>> kAligns = {{"alNone", alNone}, {"alTop", alTop},
                                                             {"alBottom", alBottom}, {"alLeft", alLeft},
                                                             {"alRight", alRight}, {"alClient", alClient}};
const std::vector<std::pair<const char*, TBevelCut>> kBevels = {
    {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}};
const std::vector<std::pair<const char*, TCursor>> kCursors = {
    {"crDefault", crDefault}, {"crNone", crNone}, {"crHandPoint", crHandPoint}};
const std::vector<std::pair<const char*, TModalResult>> kModalResults = {
    {"mrNone", mrNone}, {"mrOk", mrOk}, {"mrCancel", mrCancel}};
const std::vector<std::pair<const char*, TBitBtnKind>> kBitBtnKinds = {
    {"bkCustom", bkCustom}, {"bkOK", bkOK}, {"bkCancel", bkCancel}};
// A panel has a shorter table than a form: bsSizeable and bsDialog are known for a form's
// BorderStyle only.
const std::vector<std::pair<const char*, TBorderStyle>> kPanelBorders = {{"bsNone", bsNone},
                                                                       {"bsSingle", bsSingle}};
const std::vector<std::pair<const char*, TBorderStyle>> kFormBorders = {
    {"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog}};
const std::vector<std::pair<const char*, TFormStyle>> kFormStyles = {{"fsNormal", fsNormal},
                                                                     {"fsStayOnTop", fsStayOnTop}};
const std::vector<std::pair<const char*, TWindowState>> kWindowStates = {
    {"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}};

// Properties of the form that are read as for any control; the rest (Align, TabOrder, ...) have
// no meaning for a window.
const char* const kFormControlProperties[] = {"Caption", "Left", "Top", "Width", "Height", "Color",
                                              "Hint", "Cursor"};

// Each instance serves as the factory of one class. ReadComponent passes the form as owner,
// however deep the component sits, and the enclosing control as parent.
template <class T>
TComponent* Create(TComponent* owner, TWinControl* parent) {
  return new T(owner, parent);
}

// The class's own properties: each returns whether the property is one of them; a bad value is
// recorded by the reader.
bool PanelProperty(TComponent& c, const TDescriptionProperty& p, TFormReader& r) {
  // The cast is unchecked. It holds because the constructor registers this function together with
  // the factory for TPanel; registered for a class that isn't a TPanel, it would be undefined
  // behaviour. The other property functions depend on their registration in the same way.
  auto& panel = static_cast<TPanel&>(c);
  if (p.Name == "BevelOuter") r.Enum(p, kBevels, panel.BevelOuter);
  else if (p.Name == "BevelInner") r.Enum(p, kBevels, panel.BevelInner);
  else if (p.Name == "BorderStyle") r.Enum(p, kPanelBorders, panel.BorderStyle);
  else return false;
  return true;
}

bool ImageProperty(TComponent& c, const TDescriptionProperty& p, TFormReader& r) {
  if (p.Name != "Picture") return false;
  auto& image = static_cast<TImage&>(c);
  std::string name, error;
  TRgbImage picture;
  // True even though the text was bad: the property is the image's own, and ReadComponent learns
  // of the failure from Error().
  if (!r.Text(p, name)) return true;
  const std::string_view bytes = EmbeddedResource(name);
  if (bytes.empty()) r.Fail(p, "no built-in picture of that name");
  else if (!DecodeJpeg(bytes, name, picture, &error)) r.Fail(p, error);
  // Reached after a failed lookup or decode too; the error recorded by Fail then ends the read in
  // ReadComponent.
  image.PictureWidth = picture.Width;
  image.PictureHeight = picture.Height;
  image.PictureRGB = std::move(picture.Pixels);
  return true;
}

bool EditProperty(TComponent& c, const TDescriptionProperty& p, TFormReader& r) {
  auto& edit = static_cast<TEdit&>(c);
  std::string text;
  if (p.Name == "Text") {
    if (r.Text(p, text)) edit.SetText(text);
  } else if (p.Name == "OnKeyDown") {
    r.Event(p, edit.OnKeyDown);
  } else if (p.Name == "OnKeyPress") {
    r.Event(p, edit.OnKeyPress);
  } else {
    return false;
  }
  return true;
}

bool ButtonProperty(TComponent& c, const TDescriptionProperty& p, TFormReader& r) {
  auto& button = static_cast<TButton&>(c);
  if (p.Name == "Default") r.Bool(p, button.Default);
  else if (p.Name == "Cancel") r.Bool(p, button.Cancel);
  else if (p.Name == "ModalResult") r.Enum(p, kModalResults, button.ModalResult);
  else return false;
  return true;
}

bool BitBtnProperty(TComponent& c, const TDescriptionProperty& p, TFormReader& r) {
  auto& button = static_cast<TBitBtn&>(c);
  if (p.Name == "Kind") {
    // A kind brings its caption, its part in the dialog's keys and its modal result, as if they
    // were stored; properties stored after it still change them.
    if (!r.Enum(p, kBitBtnKinds, button.Kind)) return true;
    // The commas keep all three assignments under the if. Kind = bkOK followed by a Caption of
    // 'Close' gives a default button reading Close that returns mrOk; with the Caption stored
    // first, Kind overwrites it with OK.
    if (button.Kind == bkOK) button.Caption = "OK", button.Default = true, button.ModalResult = mrOk;
    if (button.Kind == bkCancel) button.Caption = "Cancel", button.Cancel = true, button.ModalResult = mrCancel;
    return true;
  }
  if (p.Name == "Glyph") {
    // Only the resource's name is kept; unlike an image's Picture, the glyph is neither looked up
    // nor decoded here.
    r.Text(p, button.GlyphResource);
    return true;
  }
  // Default, Cancel and ModalResult are shared with the plain button, whose function casts to
  // TButton, so TBitBtn has to stay derived from it.
  return ButtonProperty(c, p, r);
}

}  // namespace

// Classes registered without a property function, such as TLabel, get an empty one, which
// ReadComponent skips, going straight to the properties of every control.
TFormReader::TFormReader() {
  AddClass("TPanel", Create<TPanel>, PanelProperty);
  AddClass("TGroupBox", Create<TGroupBox>);
  AddClass("TLabel", Create<TLabel>);
  AddClass("TImage", Create<TImage>, ImageProperty);
  AddClass("TEdit", Create<TEdit>, EditProperty);
  AddClass("TButton", Create<TButton>, ButtonProperty);
  AddClass("TBitBtn", Create<TBitBtn>, BitBtnProperty);
  AddClass("TGLViewControl", Create<TGLViewControl>);
  // A second class name for the same control; error messages still show the name the layout uses.
  AddClass("TGLSceneViewer", Create<TGLViewControl>);
}

bool ReadFormDescription(TForm& form, std::string_view text, std::string* error) {
  // A temporary reader knows the built-in classes only and has no handlers or fields; the empty
  // class name accepts a form of any class.
  return TFormReader().Read(text, form, {}, error);
}

void TFormReader::AddHandler(const std::string& name, TEventHandler handler) { handlers_[name] = std::move(handler); }

void TFormReader::AddClass(const std::string& className, TFactory create, TPropertyReader readProperty) {
  // Registering a name again replaces its factory and property function, so a program can put its
  // own class in place of a built-in one.
  classes_[className] = {std::move(create), std::move(readProperty)};
}

bool TFormReader::Color(const TDescriptionProperty& p, TColor& value) {
  for (const auto& [name, color] : kColors)
    if (p.Value == name) return value = color, true;
  return Fail(p, "unknown colour");
}

// Checks the layout's outline first, then sets the form's properties, creates the components and
// binds the fields, stopping at the first error. Nothing is undone on failure: the form keeps the
// properties and components it got before the error.
bool TFormReader::Read(std::string_view text, TForm& form, const std::string& formClass, std::string* error) {
  // Needed when a reader is used again: ReadComponent tests Error() after each property of a
  // class's own, so an error left from an earlier read would stop this one.
  ClearError();
  classOf_.clear();
  TDescriptionNode root;
  if (!ParseDescription(text, root, error)) return false;
  if (root.Children.empty()) return ::Fail(error, "the layout holds no form");
  if (root.Children.size() > 1) {
    NodeFail(root.Children[1], "a layout holds one form only, and '" + root.Children[1].Name + "' is a second one");
    return ::Fail(error, Error());
  }
  const TDescriptionNode& top = root.Children.front();
  if (!formClass.empty() && top.ClassName != formClass) {
    NodeFail(top, "the layout is of a " + top.ClassName + ", not of a " + formClass);
    return ::Fail(error, Error());
  }
  // Set before the children are read, as ReadComponent compares their names with it.
  form.Name = top.Name;
  // The form's properties come before its children because a child's first font property copies
  // the font it shows at that moment, which may be the form's.
  for (const TDescriptionProperty& p : top.Properties)
    if (!FormProperty(form, p)) return ::Fail(error, Error());
  if (!ReadChildren(top, form, &form)) return ::Fail(error, Error());

  // Fields are bound once the whole tree exists, so that a field can name a component at any
  // depth. The first field without a component fails the read.
  for (const TField& field : fields_) {
    TComponent* c = form.FindComponent(field.name);
    if (!c) return ::Fail(error, "the layout has no '" + field.name + "' for the form's field of that name");
    if (!field.bind(c)) {
      const auto& [className, line] = classOf_[field.name];
      return ::Fail(error, "line " + std::to_string(line) + ": '" + field.name + "' is a " + className +
                               ", which the form's field of that name can't hold");
    }
  }
  return true;
}

// Calls ReadComponent for each child, which calls back here for its own children, so the tree is
// built depth first in the layout's order.
bool TFormReader::ReadChildren(const TDescriptionNode& node, TForm& form, TWinControl* parent) {
  for (const TDescriptionNode& child : node.Children)
    if (!ReadComponent(child, form, parent)) return false;
  return true;
}

bool TFormReader::ReadComponent(const TDescriptionNode& node, TForm& form, TWinControl* parent) {
  auto found = classes_.find(node.ClassName);
  if (found == classes_.end()) return NodeFail(node, "unknown class '" + node.ClassName + "' of '" + node.Name + "'");
  // Names are unique across the form, not per container: two panels can't each hold a Label1,
  // since fields find their component by name alone.
  if (form.FindComponent(node.Name) || node.Name == form.Name)
    return NodeFail(node, "a second component named '" + node.Name + "'");
  TComponent* component = found->second.create(&form, parent);
  if (!component) return NodeFail(node, "'" + node.Name + "' could not be created");
  component->Name = node.Name;
  classOf_[node.Name] = {node.ClassName, node.Line};

  auto* control = dynamic_cast<TControl*>(component);
  for (const TDescriptionProperty& p : node.Properties) {
    // The class's own function goes first and so can take over a name that all controls share. Its
    // true means only that the name is its own; whether the value was good shows in Error().
    const TPropertyReader& own = found->second.readProperty;
    if (own && own(*component, p, *this)) {
      if (!Error().empty()) return false;
      continue;
    }
    // A component that isn't a control has no properties beyond its class's own.
    if (!control) return Fail(p, "unknown property of a " + node.ClassName);
    if (!ControlProperty(*control, p)) {
      // ControlProperty returns false for a bad value, which it has recorded, and for an unknown
      // name, which it hasn't; this call gives the second case its message.
      Fail(p, "unknown property of a " + node.ClassName);
      return false;
    }
  }
  if (node.Children.empty()) return true;
  auto* container = dynamic_cast<TWinControl*>(component);
  // Being a TWinControl isn't enough: edits and buttons, with the classes derived from them, hold
  // no children. The error points at the first child, not at the container.
  if (!container || dynamic_cast<TEdit*>(component) || dynamic_cast<TButton*>(component))
    return NodeFail(node.Children.front(), "a " + node.ClassName + " can't hold '" + node.Children.front().Name + "'");
  return ReadChildren(node, form, container);
}

// A control takes its own font from the first font property on; until then it shows its
// parent's, which is where the other font properties start from.
bool TFormReader::FontProperty(TControl& control, const TDescriptionProperty& p, bool& handled) {
  // Two answers: handled says whether the name begins with "Font.", the return value whether
  // reading went well. True with handled false therefore means that the caller should try other
  // names.
  handled = p.Name.compare(0, 5, "Font.") == 0;
  if (!handled) return true;
  // Copies once, before the flag is cleared. If the parent's font is bold with Height -11 and the
  // control stores only Font.Color, it keeps bold and -11 and changes the colour.
  if (control.ParentFont) {
    control.Font = control.EffectiveFont();
    control.ParentFont = false;
  }
  TFont& font = control.Font;
  const std::string field = p.Name.substr(5);
  if (field == "Name") return Text(p, font.Name);
  if (field == "Height") return Int(p, font.Height);
  if (field == "Color") return Color(p, font.Color);
  // The charset is checked but not stored.
  if (field == "Charset") return p.Value == "DEFAULT_CHARSET" || Fail(p, "only DEFAULT_CHARSET is known");
  if (field == "Style") {
    bool ok = false;
    const std::vector<std::string> styles = ParseSet(p.Value, &ok);
    if (!ok) return Fail(p, "expected a set of styles such as [fsBold, fsUnderline]");
    // The set gives the whole style, so what came from the parent is cleared first: under a bold
    // parent, [fsUnderline] gives underlined text that isn't bold, and [] gives neither.
    font.Bold = font.Underline = false;
    for (const std::string& style : styles) {
      if (style == "fsBold") font.Bold = true;
      else if (style == "fsUnderline") font.Underline = true;
      else return Fail(p, "unknown font style '" + style + "'");
    }
    return true;
  }
  return Fail(p, "unknown font property");
}

bool TFormReader::ControlProperty(TControl& control, const TDescriptionProperty& p) {
  bool handled = false;
  if (!FontProperty(control, p, handled)) return false;
  if (handled) return true;
  if (p.Name == "Left") return Int(p, control.Left);
  if (p.Name == "Top") return Int(p, control.Top);
  if (p.Name == "Width") return Int(p, control.Width);
  if (p.Name == "Height") return Int(p, control.Height);
  if (p.Name == "Align") return Enum(p, kAligns, control.Align);
  if (p.Name == "Caption") return Text(p, control.Caption);
  // The order in the layout counts: True stored after font properties puts the control back on its
  // parent's font, while a font property stored after True copies that font and clears the flag
  // again.
  if (p.Name == "ParentFont") return Bool(p, control.ParentFont);
  if (p.Name == "Color") return Color(p, control.Color);
  if (p.Name == "Transparent") return Bool(p, control.Transparent);
  if (p.Name == "Hint") return Text(p, control.Hint);
  if (p.Name == "Cursor") return Enum(p, kCursors, control.Cursor);
  if (p.Name == "TabOrder") {
    // Read into a local, so that a negative number is refused before it reaches the control.
    int order = -1;
    if (!Int(p, order)) return false;
    if (order < 0) return Fail(p, "the focus order counts from 0");
    control.TabOrder = order;
    return true;
  }
  if (p.Name == "Visible") {
    bool visible = true;
    if (!Bool(p, visible)) return false;
    control.SetVisible(visible);
    return true;
  }
  if (p.Name == "OnClick") return Event(p, control.OnClick);
  if (p.Name == "OnMouseDown") return Event(p, control.OnMouseDown);
  if (p.Name == "OnMouseMove") return Event(p, control.OnMouseMove);
  // No error is recorded for an unknown name; the callers add one that names the class or the
  // form.
  return false;
}

bool TFormReader::FormProperty(TForm& form, const TDescriptionProperty& p) {
  if (p.Name == "ClientWidth") return Int(p, form.ClientWidth);
  if (p.Name == "ClientHeight") return Int(p, form.ClientHeight);
  if (p.Name == "BorderStyle") return Enum(p, kFormBorders, form.BorderStyle);
  if (p.Name == "FormStyle") return Enum(p, kFormStyles, form.FormStyle);
  if (p.Name == "WindowState") return Enum(p, kWindowStates, form.WindowState);
  if (p.Name == "KeyPreview") return Bool(p, form.KeyPreview);
  if (p.Name == "ShowHint") return Bool(p, form.ShowHint);
  if (p.Name == "Icon") return Text(p, form.IconResource);
  if (p.Name == "BorderIcons") {
    bool ok = false;
    std::vector<std::string> icons = ParseSet(p.Value, &ok);
    // Sorting makes the stored order irrelevant: [biSystemMenu, biMinimize, biMaximize] becomes
    // biMaximize, biMinimize, biSystemMenu, the order in which the list below must be written. A
    // repeated or missing icon matches neither list and fails.
    std::sort(icons.begin(), icons.end());
    if (ok && icons == std::vector<std::string>{"biSystemMenu"}) form.BorderIconsMinMax = false;
    else if (ok && icons == std::vector<std::string>{"biMaximize", "biMinimize", "biSystemMenu"})
      form.BorderIconsMinMax = true;
    else return Fail(p, "expected [biSystemMenu] or [biSystemMenu, biMinimize, biMaximize]");
    return true;
  }
  if (p.Name == "OnCreate") return Event(p, form.OnCreate);
  if (p.Name == "OnDestroy") return Event(p, form.OnDestroy);
  if (p.Name == "OnResize") return Event(p, form.OnResize);
  if (p.Name == "OnShow") return Event(p, form.OnShow);
  if (p.Name == "OnKeyPress") return Event(p, form.OnKeyPress);
  // The form keeps this handler in a member of its own; ControlProperty would set the control's
  // OnMouseMove instead.
  if (p.Name == "OnMouseMove") return Event(p, form.OnMouseMoveForm);
  if (p.Name == "OnMouseWheel") return Event(p, form.OnMouseWheel);
  if (p.Name == "OnCloseQuery") return Event(p, form.OnCloseQuery);
  // ControlProperty knows more names than a form may use, and this test holds them back: Visible
  // or TabOrder stored for the form ends as an unknown property.
  const bool shared = p.Name.compare(0, 5, "Font.") == 0 ||
                      std::find(std::begin(kFormControlProperties), std::end(kFormControlProperties), p.Name) !=
                          std::end(kFormControlProperties);
  if (shared && ControlProperty(form, p)) return true;
  Fail(p, "unknown property of the form");
  return false;
}
