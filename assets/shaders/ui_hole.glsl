// A UI cover with a round hole: texture coordinates carry screen pixels, and every pixel within
// _HoleRadius of _HoleCenter is left clear (a soft rim of _SoftEdge pixels).
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view;
out vec2 v_screen;
out vec4 v_color;
void main() {
    v_screen = a_uv;
    v_color = a_color;
    gl_Position = u_view * vec4(a_position, 1.0);
}
#else
uniform vec4 _Color;
uniform vec4 _HoleCenter;
uniform float _HoleRadius;
uniform float _SoftEdge;
in vec2 v_screen;
in vec4 v_color;
out vec4 fragColor;
void main() {
    float d = distance(v_screen, _HoleCenter.xy);
    float cover = smoothstep(_HoleRadius - _SoftEdge, _HoleRadius, d);
    if (_HoleRadius <= 0.0) cover = 1.0;
    fragColor = v_color * _Color;
    fragColor.a *= cover;
}
#endif
