/*
 * Puts named materials into OpenGL's fixed-function state. Apply looks up the name, sets colours
 * for both faces, then binds the texture, which PrepareTexture decodes and uploads the first time
 * it is wanted. A texture's Handle and Failed carry the outcome from one call to the next, and
 * messages collect in Errors. Applying, unapplying and releasing all need a current GL context,
 * and release has to come before the library is destroyed, since the destructor frees no GL names.
 */
#include "MaterialLibrary.h"

#include <GL/gl.h>

#include <cstdio>

#include "JpegImage.h"
#include "TextureImage.h"

namespace {

void SetColor(GLenum face, GLenum which, const TColorVector& c) {
  const GLfloat rgba[4] = {c.R, c.G, c.B, c.A};
  glMaterialfv(face, which, rgba);
}

void SetFaceProperties(GLenum face, const TGLFaceProperties& p) {
  SetColor(face, GL_AMBIENT, p.Ambient);
  SetColor(face, GL_DIFFUSE, p.Diffuse);
  SetColor(face, GL_SPECULAR, p.Specular);
  SetColor(face, GL_EMISSION, p.Emission);
  // GL accepts 0 to 128 here; other values raise an error and leave the old shininess in force.
  glMaterialf(face, GL_SHININESS, p.Shininess);
}

void SwitchOffTexturing() {
  // Generation goes off as well, or later textured drawing with its own coordinates would have
  // them replaced.
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDisable(GL_TEXTURE_2D);
}

GLint EnvironmentMode(TGLTextureMode mode) {
  switch (mode) {
    case tmModulate: return GL_MODULATE;
    case tmBlend: return GL_BLEND;
    case tmReplace: return GL_REPLACE;
    // Decal shares the final return with any value outside the enumeration.
    case tmDecal: break;
  }
  return GL_DECAL;
}

void SetCoordinateGeneration(TGLTextureMappingMode mode) {
  GLint genMode;
  switch (mode) {
    case tmmSphere: genMode = GL_SPHERE_MAP; break;
    case tmmObjectLinear: genMode = GL_OBJECT_LINEAR; break;
    case tmmEyeLinear: genMode = GL_EYE_LINEAR; break;
    case tmmUser:
    default:
      // The vertices' own coordinates are used. An earlier material may have left generation on,
      // so it has to be switched off here.
      glDisable(GL_TEXTURE_GEN_S);
      glDisable(GL_TEXTURE_GEN_T);
      return;
  }
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, genMode);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, genMode);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
}

// Decodes the picture and uploads it with its mipmap chain. On failure records one message and
// marks the texture failed, so it is not tried again every frame.
void PrepareTexture(TGLTexture& texture, std::vector<std::string>& errors) {
  TRgbImage picture;
  std::string error;
  if (!DecodeJpeg(texture.ImageData, texture.ImageName, picture, &error)) {
    errors.push_back(std::move(error));
    texture.Failed = true;
    return;
  }
  // Stays 0 if the query fails; 64 is then used, the least maximum that OpenGL guarantees.
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  const std::vector<TTextureImage> levels =
      MipmapChain(ToPowerOfTwo(TextureFromPicture(picture), maxSize > 0 ? maxSize : 64));

  // The loop is bounded because glGetError may go on returning an error when no context is
  // current.
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }  // earlier errors are not ours
  GLuint handle = 0;
  glGenTextures(1, &handle);
  glBindTexture(GL_TEXTURE_2D, handle);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // RGBA rows are always 4-byte aligned
  for (size_t level = 0; level < levels.size(); ++level) {
    const TTextureImage& image = levels[level];
    glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, image.Width, image.Height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.Pixels.data());
  }
  // This filter needs the whole mipmap chain: with a level missing the texture is incomplete, and
  // GL draws as if texturing were off.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // GL holds an error until it is read, so one check covers every call since the errors were
  // drained. Running out of memory, for example, is reported as 0x0505.
  if (const GLenum glError = glGetError(); glError != GL_NO_ERROR) {
    glDeleteTextures(1, &handle);
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", unsigned(glError));
    errors.push_back("Picture '" + texture.ImageName + "' could not be loaded as a texture: GL error " + code);
    texture.Failed = true;
    return;
  }
  // Set only after a successful upload, so a nonzero Handle means a usable texture.
  texture.Handle = handle;
}

}  // namespace

TGLMaterialLibrary::~TGLMaterialLibrary() = default;  // GL names are freed by ReleaseGLResources

TGLLibMaterial* TGLMaterialLibrary::Add(std::string name) {
  // Each material has its own allocation, so the returned pointer stays valid as Materials grows.
  // Names are not checked for duplicates; lookup returns the first match.
  Materials.push_back(std::make_unique<TGLLibMaterial>());
  Materials.back()->Name = std::move(name);
  return Materials.back().get();
}

TGLLibMaterial* TGLMaterialLibrary::LibMaterialByName(const std::string& name) const {
  for (const auto& material : Materials)
    if (material->Name == name) return material.get();
  return nullptr;
}

void TGLMaterialLibrary::Apply(const std::string& name) {
  TGLLibMaterial* entry = LibMaterialByName(name);
  if (!entry) {
    ApplyDefaultMaterial();
    return;
  }
  TGLMaterialRecord& material = entry->Material;
  SetFaceProperties(GL_FRONT, material.FrontProperties);
  SetFaceProperties(GL_BACK, material.BackProperties);
  // Set on each call, since earlier drawing may have left either one enabled.
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);

  TGLTexture& texture = material.Texture;
  const bool wanted = !texture.Disabled && !texture.ImageData.empty() && !texture.Failed;
  if (wanted && texture.Handle == 0) PrepareTexture(texture, Errors);
  // Handle is tested again because the upload just above may have failed. The material then shows
  // its plain colours, without the previous material's texture.
  if (!wanted || texture.Handle == 0) {
    SwitchOffTexturing();
    return;
  }
  glBindTexture(GL_TEXTURE_2D, texture.Handle);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, EnvironmentMode(texture.TextureMode));
  SetCoordinateGeneration(texture.MappingMode);
}

// Colours stay as they are; the next Apply sets them all anyway.
void TGLMaterialLibrary::UnApply(const std::string&) { SwitchOffTexturing(); }

void TGLMaterialLibrary::ReleaseGLResources() {
  for (const auto& material : Materials) {
    TGLTexture& texture = material->Material.Texture;
    if (texture.Handle != 0) {
      const GLuint handle = texture.Handle;
      glDeleteTextures(1, &handle);
      // With Handle back at 0, the next Apply uploads again from ImageData. Failed is not reset,
      // so a picture that failed stays untextured.
      texture.Handle = 0;
    }
  }
}

void ApplyDefaultMaterial() {
  const TGLFaceProperties defaults;
  SetFaceProperties(GL_FRONT, defaults);
  SetFaceProperties(GL_BACK, defaults);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  SwitchOffTexturing();
}
