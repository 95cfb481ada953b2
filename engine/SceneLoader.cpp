// Turns a stored scene description into scene objects, the material library and the viewer.
// Vectors are taken exactly as stored; stored angles are only recorded.
#include <functional>
#include <map>

#include "Description.h"
#include "DescriptionValues.h"
#include "EmbeddedResources.h"
#include "Failure.h"
#include "Scene.h"
#include "SkyDome.h"
#include "SpaceText.h"

namespace {

// Walks a parsed description and fills the scene tree, the material library and the viewer,
// stopping at the first fault. Objects are created by class name, attached to their parent and
// then given their properties and children. A camera's target and the viewer's camera are kept as
// names and looked up after all nodes are read, so they may refer to objects described later. The
// material library's name is compared at once instead, so its node must come before the scene's
// unless the library already carries that name.
struct TLoader : TDescriptionValues {
  explicit TLoader(TSceneComponents& into) : into(into) {}

  // Loaded objects and the viewer keep pointers to members of this, so it must stay in place for
  // as long as they are used.
  TSceneComponents& into;
  // Object references resolved once everything is loaded: (camera, target name, line).
  struct TPendingTarget {
    // Not owned; the object belongs to the scene tree by the time it is noted here.
    TGLCamera* camera;
    std::string target;
    int line;
  };
  std::vector<TPendingTarget> pendingTargets;
  // Empty when the viewer names no camera; Load then leaves the viewer's Camera as it was.
  std::string viewerCamera;
  int viewerCameraLine = 0;

  // The numbers go through a local array, so v keeps its old value when the text is bad.
  bool Vector(const TDescriptionProperty& p, TVector3f& v) {
    float f[3];
    if (!ParseFloats(p.Value, f, 3)) return Fail(p, "expected three numbers");
    v = {f[0], f[1], f[2]};
    return true;
  }
  bool Color(const TDescriptionProperty& p, TColorVector& c) {
    float f[4];
    if (!ParseFloats(p.Value, f, 4)) return Fail(p, "expected four numbers (RGBA)");
    c = {f[0], f[1], f[2], f[3]};
    return true;
  }

  // Properties every scene object has. Returns false with error set, or sets handled.
  bool BaseProperty(TGLBaseSceneObject& o, const TDescriptionProperty& p, bool& handled) {
    // Assumed true and taken back at the end, so each branch can simply return its parser's
    // result.
    handled = true;
    float angle;
    if (p.Name == "Position") return Vector(p, o.Position);
    if (p.Name == "Direction") return Vector(p, o.Direction);
    if (p.Name == "Up") return Vector(p, o.Up);
    if (p.Name == "Scale") return Vector(p, o.Scale);
    if (p.Name == "Visible") return Bool(p, o.Visible);
    if (p.Name == "TagFloat") return Float(p, o.TagFloat);
    // The comma expression runs only after a good parse and yields true, so the void-like
    // recording call fits into the returned condition.
    if (p.Name == "PitchAngle") return Float(p, angle) && (o.RecordPitchAngle(angle), true);
    if (p.Name == "TurnAngle") return Float(p, angle) && (o.RecordTurnAngle(angle), true);
    if (p.Name == "RollAngle") return Float(p, angle) && (o.RecordRollAngle(angle), true);
    if (auto* so = dynamic_cast<TGLSceneObject*>(&o)) {
      if (p.Name == "Material.MaterialLibrary") {
        // A description fills a single library, so the name is checked against that one rather
        // than looked up.
        if (p.Value != into.MaterialLibrary.Name) return Fail(p, "unknown material library");
        so->Material.MaterialLibrary = &into.MaterialLibrary;
        return true;
      }
      if (p.Name == "Material.LibMaterialName") return Text(p, so->Material.LibMaterialName);
    }
    // Material properties of an object that is not a TGLSceneObject end here too, and KindProperty
    // then reports them as unknown.
    handled = false;
    return true;
  }

  // Finds the object's kind by trying casts in turn. A name that the matching branch does not know
  // falls through to the failure at the end; for text, SpaceTextProperty reports it instead. The
  // first cast that fits wins, so a kind derived from another in this chain would have to be tried
  // before its base.
  bool KindProperty(TGLBaseSceneObject& o, const TDescriptionProperty& p) {
    if (auto* cube = dynamic_cast<TGLCube*>(&o)) {
      if (p.Name == "CubeSize") return Vector(p, cube->CubeSize);
    } else if (auto* group = dynamic_cast<TGLDummyCube*>(&o)) {
      if (p.Name == "CubeSize") return Float(p, group->CubeSize);
      if (p.Name == "VisibleAtRunTime") return true;  // design-time wire cube only
    } else if (auto* cyl = dynamic_cast<TGLCylinder*>(&o)) {
      if (p.Name == "BottomRadius") return Float(p, cyl->BottomRadius);
      if (p.Name == "TopRadius") return Float(p, cyl->TopRadius);
      if (p.Name == "Height") return Float(p, cyl->Height);
      if (p.Name == "Slices") return Int(p, cyl->Slices);
      if (p.Name == "Stacks") return Int(p, cyl->Stacks);
    } else if (auto* text = dynamic_cast<TGLSpaceText*>(&o)) {
      return SpaceTextProperty(*text, p);
    } else if (auto* sky = dynamic_cast<TGLEarthSkyDome*>(&o)) {
      float v;
      if (p.Name == "SunElevation") return Float(p, v) && (sky->SetSunElevation(v), true);
      if (p.Name == "Turbidity") return Float(p, v) && (sky->SetTurbidity(v), true);
      if (p.Name == "Slices") return Int(p, sky->Slices);
      if (p.Name == "Stacks") return Int(p, sky->Stacks);
    } else if (auto* light = dynamic_cast<TGLLightSource*>(&o)) {
      if (p.Name == "Ambient") return Color(p, light->Ambient);
      if (p.Name == "Diffuse") return Color(p, light->Diffuse);
      if (p.Name == "Specular") return Color(p, light->Specular);
      if (p.Name == "ConstAttenuation") return Float(p, light->ConstAttenuation);
      if (p.Name == "LinearAttenuation") return Float(p, light->LinearAttenuation);
      if (p.Name == "QuadraticAttenuation") return Float(p, light->QuadraticAttenuation);
      if (p.Name == "SpotCutOff") return Float(p, light->SpotCutOff);
      if (p.Name == "SpotDirection") return Vector(p, light->SpotDirection);
      if (p.Name == "Shining") return Bool(p, light->Shining);
    } else if (auto* camera = dynamic_cast<TGLCamera*>(&o)) {
      float v;
      if (p.Name == "FocalLength") return Float(p, v) && (camera->SetFocalLength(v), true);
      if (p.Name == "DepthOfView") return Float(p, camera->DepthOfView);
      if (p.Name == "TargetObject") {
        // The target may not exist yet, so its name is kept with the line number for a later error
        // message.
        pendingTargets.push_back({camera, p.Value, p.Line});
        return true;
      }
    }
    return Fail(p, std::string("unknown property of ") + o.ClassName());
  }

  bool SpaceTextProperty(TGLSpaceText& t, const TDescriptionProperty& p) {
    if (p.Name == "Text") return Text(p, t.Text);
    if (p.Name == "Font.Name") return Text(p, t.Font.Name);
    if (p.Name == "Extrusion") return Float(p, t.Extrusion);
    if (p.Name == "TextHeight") return Float(p, t.TextHeight);
    if (p.Name == "Font.Style") {
      bool ok;
      // Cleared first, so the stored set replaces the default styles instead of adding to them:
      // fsBold with fsItalic ends as fsBold | fsItalic, an empty set as 0.
      t.Font.Style = 0;
      // ParseSet sets ok before the first pass. The loop can only turn it false, so one unknown
      // style fails the whole set even when good ones follow.
      for (const std::string& s : ParseSet(p.Value, &ok)) {
        if (s == "fsBold") t.Font.Style |= fsBold;
        else if (s == "fsItalic") t.Font.Style |= fsItalic;
        else if (s == "fsUnderline") t.Font.Style |= fsUnderline;
        else if (s == "fsStrikeOut") t.Font.Style |= fsStrikeOut;
        else ok = false;
      }
      return ok || Fail(p, "expected a set of font styles");
    }
    if (p.Name == "Adjust.Horz") {
      static const std::map<std::string, THAlignment> names{{"haLeft", haLeft}, {"haCenter", haCenter}, {"haRight", haRight}};
      auto it = names.find(p.Value);
      // The assignment sits in the found branch, so an unknown name leaves the alignment
      // unchanged.
      return it != names.end() ? (t.Adjust.Horz = it->second, true) : Fail(p, "unknown alignment");
    }
    if (p.Name == "Adjust.Vert") {
      static const std::map<std::string, TVAlignment> names{
          {"vaTop", vaTop}, {"vaCenter", vaCenter}, {"vaBottom", vaBottom}, {"vaBaseLine", vaBaseLine}};
      auto it = names.find(p.Value);
      return it != names.end() ? (t.Adjust.Vert = it->second, true) : Fail(p, "unknown alignment");
    }
    return Fail(p, "unknown property of TGLSpaceText");
  }

  // Returns nullptr for a class name not in the table, which SceneObject turns into an error. A
  // new kind needs an entry here and, for properties of its own, a branch in KindProperty.
  std::unique_ptr<TGLBaseSceneObject> Create(const std::string& className, const std::string& name) {
    // Holds functions rather than objects, so each call makes a fresh object while the table is
    // built just once, on first use.
    static const std::map<std::string, std::function<std::unique_ptr<TGLBaseSceneObject>()>> factories{
        {"TGLDummyCube", [] { return std::make_unique<TGLDummyCube>(); }},
        {"TGLCube", [] { return std::make_unique<TGLCube>(); }},
        {"TGLCylinder", [] { return std::make_unique<TGLCylinder>(); }},
        {"TGLSpaceText", [] { return std::make_unique<TGLSpaceText>(); }},
        {"TGLEarthSkyDome", [] { return std::make_unique<TGLEarthSkyDome>(); }},
        {"TGLLightSource", [] { return std::make_unique<TGLLightSource>(); }},
        {"TGLCamera", [] { return std::make_unique<TGLCamera>(); }},
    };
    auto it = factories.find(className);
    if (it == factories.end()) return nullptr;
    auto object = it->second();
    object->SetName(name);
    return object;
  }

  bool SceneObject(const TDescriptionNode& node, TGLBaseSceneObject& parent) {
    auto object = Create(node.ClassName, node.Name);
    if (!object) return NodeFail(node, "unknown kind of scene object '" + node.ClassName + "'");
    // The parent takes ownership before any property is read, so o is a plain pointer into the
    // tree, and after a later failure the half-filled object stays there.
    TGLBaseSceneObject* o = parent.AddChild(std::move(object));
    for (const TDescriptionProperty& p : node.Properties) {
      bool handled;
      if (!BaseProperty(*o, p, handled)) return false;
      // Shared names come first: KindProperty sees a property only when BaseProperty did not take
      // it.
      if (!handled && !KindProperty(*o, p)) return false;
    }
    for (const TDescriptionNode& child : node.Children)
      if (!SceneObject(child, *o)) return false;
    return true;
  }

  bool Material(const TDescriptionNode& node) {
    // The entry joins the library before its properties are read, so a failure leaves it there
    // partly filled.
    TGLLibMaterial* m = into.MaterialLibrary.Add(node.Name);
    TGLMaterialRecord& r = m->Material;
    for (const TDescriptionProperty& p : node.Properties) {
      bool ok = true;
      if (p.Name == "Tag") ok = Int(p, m->Tag);
      else if (p.Name == "Texture.Image") {
        ok = Text(p, r.Texture.ImageName);
        if (ok) {
          // Copies the stored picture without decoding it; the texture is prepared when the
          // material is first applied. Looking it up now makes a wrong name fail at load, and an
          // empty picture counts as missing.
          r.Texture.ImageData = std::string(EmbeddedResource(r.Texture.ImageName));
          if (r.Texture.ImageData.empty()) ok = Fail(p, "no picture of that name is built in");
        }
      } else if (p.Name == "Texture.Disabled") ok = Bool(p, r.Texture.Disabled);
      else if (p.Name == "Texture.MappingMode") {
        // Only these two of the four mapping modes are accepted; the linear ones are refused with
        // an error. The texture modes below are limited to two in the same way.
        if (p.Value == "tmmSphere") r.Texture.MappingMode = tmmSphere;
        else if (p.Value == "tmmUser") r.Texture.MappingMode = tmmUser;
        else ok = Fail(p, "unknown mapping mode");
      } else if (p.Name == "Texture.TextureMode") {
        if (p.Value == "tmDecal") r.Texture.TextureMode = tmDecal;
        else if (p.Value == "tmModulate") r.Texture.TextureMode = tmModulate;
        else ok = Fail(p, "unknown texture mode");
      } else if (!FaceProperty(p, "FrontProperties.", r.FrontProperties, ok) &&
                 !FaceProperty(p, "BackProperties.", r.BackProperties, ok)) {
        // Reached only when neither prefix matched. For a known face with a bad field or value,
        // FaceProperty returns true with ok false, and its more exact message stands.
        ok = Fail(p, "unknown property of a material");
      }
      if (!ok) return false;
    }
    return true;
  }

  // True when the property belongs to this face; ok tells whether its value was good.
  bool FaceProperty(const TDescriptionProperty& p, const std::string& prefix, TGLFaceProperties& f, bool& ok) {
    if (p.Name.compare(0, prefix.size(), prefix) != 0) return false;
    // The prefix includes the dot, so "FrontProperties.Diffuse" loses its first 16 characters and
    // leaves "Diffuse".
    const std::string field = p.Name.substr(prefix.size());
    if (field == "Ambient") ok = Color(p, f.Ambient);
    else if (field == "Diffuse") ok = Color(p, f.Diffuse);
    else if (field == "Specular") ok = Color(p, f.Specular);
    else if (field == "Emission") ok = Color(p, f.Emission);
    else if (field == "Shininess") ok = Float(p, f.Shininess);
    else ok = Fail(p, "unknown face property");
    return true;
  }

  bool Viewer(const TDescriptionNode& node) {
    TGLSceneViewer& v = into.Viewer;
    v.Name = node.Name;
    for (const TDescriptionProperty& p : node.Properties) {
      bool ok = true;
      // Only noted here, because the scene's node may come after the viewer's.
      if (p.Name == "Camera") viewerCamera = p.Value, viewerCameraLine = p.Line;
      else if (p.Name == "Buffer.BackgroundColor") ok = Color(p, v.BackgroundColor);
      else if (p.Name == "Buffer.AmbientColor") ok = Color(p, v.AmbientColor);
      else if (p.Name == "Visible") ok = Bool(p, v.Visible);
      else if (p.Name == "FieldOfView") {
        float ignored;  // follows from the focal length and the view's size
        // The value is dropped, but text that is not a number still fails the load.
        ok = Float(p, ignored);
      } else ok = Fail(p, "unknown property of the viewer");
      if (!ok) return false;
    }
    return true;
  }

  // Reads all components first, then resolves camera targets, then connects the viewer. The root's
  // own properties are not looked at. Several nodes of one class fill the same component: a second
  // TGLScene adds its objects to the first one's, and the last name stands.
  bool Load(const TDescriptionNode& root) {
    for (const TDescriptionNode& node : root.Children) {
      bool ok = true;
      if (node.ClassName == "TGLScene") {
        into.Scene.Name = node.Name;
        for (const TDescriptionNode& child : node.Children)
          if (!(ok = SceneObject(child, into.Scene.Objects))) break;
      } else if (node.ClassName == "TGLMaterialLibrary") {
        into.MaterialLibrary.Name = node.Name;
        for (const TDescriptionNode& child : node.Children)
          if (!(ok = Material(child))) break;
      } else if (node.ClassName == "TGLSceneViewer") {
        ok = Viewer(node);
      } else {
        ok = NodeFail(node, "unknown component '" + node.ClassName + "'");
      }
      if (!ok) return false;
    }
    for (const TPendingTarget& t : pendingTargets) {
      // Any kind of object can be a target, since only its position is needed for aiming.
      t.camera->TargetObject = into.Scene.FindSceneObject(t.target);
      if (!t.camera->TargetObject) return LineFail(t.line, "no scene object named '" + t.target + "'");
    }
    into.Viewer.Scene = &into.Scene;
    into.Viewer.MaterialLibrary = &into.MaterialLibrary;
    if (!viewerCamera.empty()) {
      // The cast gives nullptr both for a missing object and for one that is not a camera, so the
      // two cases share one message.
      into.Viewer.Camera = dynamic_cast<TGLCamera*>(into.Scene.FindSceneObject(viewerCamera));
      if (!into.Viewer.Camera) return LineFail(viewerCameraLine, "no camera named '" + viewerCamera + "'");
    }
    return true;
  }
};

}  // namespace

// A syntax fault is reported by ParseDescription before into is touched. A fault found by the
// loader is copied from it into *error, and into then keeps whatever had been loaded up to that
// point.
bool LoadSceneDescription(std::string_view text, TSceneComponents& into, std::string* error) {
  TDescriptionNode root;
  if (!ParseDescription(text, root, error)) return false;
  TLoader loader(into);
  return loader.Load(root) || Fail(error, loader.Error());
}
