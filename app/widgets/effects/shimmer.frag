#version 440

// The skeleton shapes, painted with a band of light: base colour, rising to
// the highlight halfway along the band and back (stops at .35, .5 and .65),
// the band running from `from` to `to` in item pixels. Computed here rather
// than read from a gradient texture, so the moving band costs no extra pass.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 area;
    vec2 from;
    vec2 to;
    vec4 baseColor;
    vec4 highlightColor;
};

layout(binding = 1) uniform sampler2D shapeMask;

void main()
{
    vec2 p = qt_TexCoord0 * area;
    vec2 band = to - from;
    float along = dot(p - from, band) / max(dot(band, band), 1.0);
    float light = clamp(1.0 - abs(along - 0.5) / 0.15, 0.0, 1.0);
    vec4 color = mix(baseColor, highlightColor, light);
    fragColor = color * texture(shapeMask, qt_TexCoord0).a * qt_Opacity;
}
