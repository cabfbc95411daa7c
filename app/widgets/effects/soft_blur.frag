#version 440

// One direction of a Gaussian blur: fifteen taps along `texel`, spread out
// for a wide `sigma` (in texels) so that the taps still cover about two and a
// half deviations each way. Run across, then down, over a texture drawn
// smaller than the item, so a wide blur stays a few taps per pixel.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texel;
    float sigma;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    float s = max(sigma, 0.5);
    float spacing = max(1.0, 2.5 * s / 7.0);
    vec4 sum = texture(source, qt_TexCoord0);
    float total = 1.0;
    for (int i = 1; i <= 7; ++i) {
        float x = float(i) * spacing;
        float w = exp(-(x * x) / (2.0 * s * s));
        sum += w * (texture(source, qt_TexCoord0 + x * texel) + texture(source, qt_TexCoord0 - x * texel));
        total += 2.0 * w;
    }
    fragColor = sum / total * qt_Opacity;
}
