#version 440

// One pass for a rounded box: fill, picture and bottom shade are composed
// here, cut to the corners with a one-pixel smooth edge, and laid over a soft
// shadow. Colours arrive premultiplied, as ShaderEffect passes them.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 area;           // the effect's size in item pixels
    vec4 box;            // the rounded box inside the effect: x, y, width, height
    float radius;
    vec4 fillFrom;       // fill at the top left corner …
    vec4 fillTo;         // … and at the bottom right one
    vec4 pictureRect;    // where the picture's texture lands
    float pictureOpacity;
    vec4 shade;          // reached at the bottom edge, clear at shadeTop
    float shadeTop;
    vec4 shadow;
    float shadowOffset;  // downwards
    float shadowBlur;    // half the width of the fade
    float shadowShift;   // from the edge to the middle of the fade, outwards
};

layout(binding = 1) uniform sampler2D source;

// Signed distance from p to the edge of the rounded box b (negative inside).
float roundedBox(vec2 p, vec4 b, float r)
{
    vec2 halfSize = b.zw * 0.5;
    r = min(r, min(halfSize.x, halfSize.y));
    vec2 q = abs(p - b.xy - halfSize) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main()
{
    vec2 p = qt_TexCoord0 * area;

    float along = dot(p - box.xy, box.zw) / max(dot(box.zw, box.zw), 1.0);
    vec4 color = mix(fillFrom, fillTo, clamp(along, 0.0, 1.0));

    if (pictureOpacity > 0.0) {
        vec2 uv = (p - pictureRect.xy) / pictureRect.zw;
        // A picture fitted inside the box leaves the rest to the fill.
        vec2 within = step(vec2(0.0), uv) * step(uv, vec2(1.0));
        vec4 picture = texture(source, uv) * (within.x * within.y * pictureOpacity);
        color = picture + color * (1.0 - picture.a);
    }

    vec4 shaded = shade * clamp((p.y - shadeTop) / max(box.y + box.w - shadeTop, 1.0), 0.0, 1.0);
    color = shaded + color * (1.0 - shaded.a);

    color *= clamp(0.5 - roundedBox(p, box, radius), 0.0, 1.0);

    if (shadow.a > 0.0) {
        float d = roundedBox(p, box + vec4(0.0, shadowOffset, 0.0, 0.0), radius);
        float strength = 1.0 - smoothstep(shadowShift - shadowBlur, shadowShift + shadowBlur, d);
        color += shadow * strength * (1.0 - color.a);
    }

    fragColor = color * qt_Opacity;
}
