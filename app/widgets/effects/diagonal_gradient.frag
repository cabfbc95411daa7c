#version 440

// A gradient from `fromColor` at the top left corner to `toColor` at the
// bottom right one, along the diagonal of the item.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 area;
    vec4 fromColor;
    vec4 toColor;
};

void main()
{
    vec2 squared = area * area;
    float t = dot(qt_TexCoord0, squared) / max(squared.x + squared.y, 1.0);
    fragColor = mix(fromColor, toColor, clamp(t, 0.0, 1.0)) * qt_Opacity;
}
