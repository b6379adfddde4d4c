#pragma once
// Shader bodies written once for OpenGL 3.3 core and OpenGL ES 3.0; the version line is put in front.
namespace engine::shaders {

// Our meshes are flat-shaded (each face has its own normal), so light worked out at the corners is the
// light of every pixel, and so is the material's colour times it plus the glow; the fog is linear in the
// distance until it is clamped, so its factor is passed on unclamped and clamped per pixel. A pixel is left
// with the picture's texel, one multiply-add and the fog's mix.
inline const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uCameraPosition;
uniform vec4 uColor;
uniform int uUnlit;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec2 uFogRange;
out vec2 vUv;
out vec4 vShade;       // the material's colour under the light (before the picture)
out vec2 vFogHeight;   // the fog factor, unclamped, and the height in the world
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vUv = aUv;
    vec3 light = vec3(1.0);
    if (uUnlit == 0) {
        float diffuse = max(dot(normalize(uNormalMatrix * aNormal), uToLight), 0.0);
        light = uAmbient + uLightColor * diffuse;
    }
    vec4 base = uColor * aColor;
    vShade = vec4(base.rgb * light, base.a);
#ifdef UNTEXTURED
    vShade.rgb += uEmission;
#endif
    float fog = (uFogRange.y - length(world.xyz - uCameraPosition)) / (uFogRange.y - uFogRange.x);
    vFogHeight = vec2(fog, world.y);
}
)";

// Compiled twice: as it is, and with UNTEXTURED defined for materials without a picture (a texture fetch
// is a good part of a software rasterizer's work per pixel).
inline const char* kMeshFragment = R"(
in vec2 vUv;
in vec4 vShade;
in vec2 vFogHeight;
uniform float uFloor;
uniform sampler2D uTexture;
uniform vec3 uEmission;
uniform int uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    if (vFogHeight.y < uFloor) discard;  // under the unseen ground
#ifdef UNTEXTURED
    vec4 color = vShade;  // the plain white picture would multiply by exactly 1
#else
    vec4 texel = texture(uTexture, vUv);
    vec4 color = vec4(vShade.rgb * texel.rgb + uEmission, vShade.a * texel.a);
#endif
    if (uFog == 1) color.rgb = mix(uFogColor, color.rgb, clamp(vFogHeight.x, 0.0, 1.0));
    fragColor = color;
}
)";

// Builds one triangle from the vertex number alone: (-1,-1), (3,-1) and (-1,3), which covers the
// whole screen without a seam. The height is 0 at the bottom edge and 1 at the top, reaching 2
// only off-screen.
inline const char* kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// A quarter of the way up, the colour is three parts uBottom to one part uTop.
inline const char* kSkyFragment = R"(
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    fragColor = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0));
}
)";

// Positions are in pixels from the top left with y downwards, so y is flipped. On an 800x600
// screen (0,0) becomes (-1,1), (400,300) the centre, and (800,600) becomes (1,-1).
inline const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Also compiled with UNTEXTURED, for batches of the plain white picture.
inline const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 fragColor;
void main() {
#ifdef UNTEXTURED
    fragColor = vColor;
#else
    vec4 t = texture(uTexture, vUv);
    fragColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
#endif
}
)";

inline const char* kDesktopPrefix = "#version 330 core\n";
// Goes between prefix and body: GLSL wants the version line first, and the body tests the define.
inline const char* kUntexturedDefine = "#define UNTEXTURED 1\n";
// ES fragment shaders have no default float precision, so one must be stated.
inline const char* kEsPrefix = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

}  // namespace engine::shaders
