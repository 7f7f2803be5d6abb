// The shader-material scene's own shaders, in the assembly a game of the time
// handed the engine. The vertex shader swells the mesh along its normals and
// lights it with one directional light; the pixel shader multiplies the
// texture by that light and a tint.
#pragma once

namespace engine_scenes {

// c0-c3 world-view-projection, c4-c7 world (both transposed), c8 direction
// towards the light (world space), c9 the light's colour, c10 ambient (w 0),
// c11.y how far the mesh swells. Inputs as the engine declares a standard
// vertex: v0 position, v1 normal, v2 colour, v3 texture coordinates.
constexpr const char* litVertexShader =
    "vs.1.1\n"
    "mad r0.xyz, v1, c11.y, v0      ; swollen along the normal\n"
    "mov r0.w, v0.w\n"
    "m4x4 oPos, r0, c0\n"
    "m3x3 r1.xyz, v1, c4            ; the normal in world space\n"
    "dp3 r1.w, r1, r1\n"
    "rsq r1.w, r1.w\n"
    "mul r1.xyz, r1, r1.w\n"
    "dp3 r2.x, r1, c8\n"
    "max r2.x, r2.x, c10.w          ; no light from behind\n"
    "mad oD0, c9, r2.x, c10\n"
    "mov oT0.xy, v3\n";

// c0 the tint; the alpha of the texture stays.
constexpr const char* tintPixelShader =
    "ps.1.1\n"
    "tex t0\n"
    "mul r0, t0, v0\n"
    "mul r0.rgb, r0, c0\n"
    "+mov r0.a, t0.a\n";

}  // namespace engine_scenes
