// The material library: named materials, each with an optional texture picture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SceneObjects.h"

enum TGLTextureMappingMode { tmmUser, tmmObjectLinear, tmmEyeLinear, tmmSphere };
enum TGLTextureMode { tmDecal, tmModulate, tmBlend, tmReplace };

struct TGLFaceProperties {
  TColorVector Ambient{0.2f, 0.2f, 0.2f, 1};
  TColorVector Diffuse{0.8f, 0.8f, 0.8f, 1};
  TColorVector Specular{0, 0, 0, 1};
  TColorVector Emission{0, 0, 0, 1};
  float Shininess = 0;
};

struct TGLTexture {
  std::string ImageName;  // the picture's name, for messages
  std::string ImageData;  // the picture as stored (JPEG); empty: no picture
  bool Disabled = true;
  TGLTextureMappingMode MappingMode = tmmUser;
  TGLTextureMode TextureMode = tmDecal;
  unsigned Handle = 0;  // GL texture name once prepared
  bool Failed = false;  // the picture could not be prepared; drawn untextured
};

struct TGLMaterialRecord {
  TGLTexture Texture;
  TGLFaceProperties FrontProperties, BackProperties;
};

struct TGLLibMaterial {
  std::string Name;
  TGLMaterialRecord Material;
  int Tag = 0;
};

class TGLMaterialLibrary {
 public:
  TGLMaterialLibrary() = default;
  TGLMaterialLibrary(const TGLMaterialLibrary&) = delete;
  TGLMaterialLibrary& operator=(const TGLMaterialLibrary&) = delete;
  ~TGLMaterialLibrary();

  std::string Name = "GLMaterialLibrary1";
  std::vector<std::unique_ptr<TGLLibMaterial>> Materials;

  TGLLibMaterial* Add(std::string name);
  // Exact, case-sensitive match; nullptr when no entry has that name.
  TGLLibMaterial* LibMaterialByName(const std::string& name) const;
  TGLLibMaterial* Material(int index) const { return Materials[size_t(index)].get(); }
  int Count() const { return int(Materials.size()); }

  // Sets up GL state for drawing with the named material (the plain default material when the name
  // is not in the library) and undoes it. The texture is prepared the first time it is applied.
  void Apply(const std::string& name);
  void UnApply(const std::string& name);

  // Deletes the prepared textures; call while the GL context that made them is current, before it
  // goes. The destructor makes no GL calls. A later Apply prepares a texture again.
  void ReleaseGLResources();

  // Where a picture could not be prepared: one message per failure, naming the picture.
  std::vector<std::string> Errors;
};

// Sets the plain default material: default colours, no texture.
void ApplyDefaultMaterial();
