/*
 * Registers two callbacks with the reader: one makes the component, the other sets a named
 * property on it. The setter returns true for a name it handles, even when the value was bad and
 * an error was recorded, and false for other names.
 */
#include "ScreenSaverClass.h"

#include "ScreenSaver.h"

void RegisterScreenSaverClass(TFormReader& reader) {
  reader.AddClass(
      "TScreenSaver", [](TComponent* owner, TWinControl*) { return new TScreenSaver(owner); },
      [](TComponent& component, const TDescriptionProperty& p, TFormReader& r) {
        // Unchecked cast: it holds because the factory above makes only TScreenSaver.
        auto& saver = static_cast<TScreenSaver&>(component);
        if (p.Name == "Options") {
          static const std::vector<std::pair<const char*, TScreenSaverOption>> names{
              {"ssoAutoAdjustFormProperties", ssoAutoAdjustFormProperties},
              {"ssoAutoHookKeyboardEvents", ssoAutoHookKeyboardEvents},
              {"ssoAutoHookMouseEvents", ssoAutoHookMouseEvents},
              {"ssoEnhancedMouseMoveDetection", ssoEnhancedMouseMoveDetection}};
          bool ok;
          // Filled apart from the component, so a bad set leaves saver.Options as it was.
          TScreenSaverOptions options;
          for (const std::string& item : ParseSet(p.Value, &ok)) {
            // Each item poses as a property with the set's name and line, so Enum can read it
            // alone.
            TDescriptionProperty one{p.Name, item, p.Line};
            TScreenSaverOption option = ssoAutoAdjustFormProperties;  // set by Enum
            if (!r.Enum(one, names, option)) return true;  // the error is recorded
            options.Include(option);
          }
          if (!ok) return r.Fail(p, "expected a set of options"), true;
          saver.Options = options;
          return true;
        }
        if (p.Name == "HonourWindowsPassword") return r.Bool(p, saver.HonourWindowsPassword), true;
        if (p.Name == "AboutString") return r.Text(p, saver.AboutString), true;
        if (p.Name == "OnPropertiesRequested") return r.Event(p, saver.OnPropertiesRequested), true;
        if (p.Name == "OnExecute") return r.Event(p, saver.OnExecute), true;
        if (p.Name == "OnCloseQuery") return r.Event(p, saver.OnCloseQuery), true;
        return false;
      });
}
