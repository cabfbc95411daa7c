#version 440

// An elliptic gradient around `center` (item pixels) reaching its end at
// `radii`: `innerColor` in the middle, `midColor` at `midStop` of the way,
// `outerColor` at the ellipse and beyond.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 area;
    vec2 center;
    vec2 radii;
    float midStop;
    vec4 innerColor;
    vec4 midColor;
    vec4 outerColor;
};

void main()
{
    float t = length((qt_TexCoord0 * area - center) / max(radii, vec2(1.0)));
    vec4 color = t < midStop ? mix(innerColor, midColor, t / max(midStop, 0.001))
                             : mix(midColor, outerColor, clamp((t - midStop) / max(1.0 - midStop, 0.001), 0.0, 1.0));
    fragColor = color * qt_Opacity;
}
