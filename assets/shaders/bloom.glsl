// passes: 3
// Bloom: 0 keeps what is brighter than _colorThreshold, 1 blurs along _offsets (in texels),
// 2 lays _BlurTex tinted by _bloomColor and weighted by _bloomFactor over the source.
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
uniform mat4 u_view;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = u_view * vec4(a_position, 1.0);
}
#else
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _BlurTex;
uniform vec4 _colorThreshold;
uniform vec4 _offsets;
uniform vec4 _bloomColor;
uniform float _bloomFactor;
in vec2 v_uv;
out vec4 fragColor;
void main() {
#if PASS == 0
    fragColor = clamp(texture(_MainTex, v_uv) - _colorThreshold, 0.0, 1.0);
#elif PASS == 1
    vec2 step = _offsets.xy * _MainTex_TexelSize.xy;
    vec4 c = texture(_MainTex, v_uv) * 0.4;
    c += (texture(_MainTex, v_uv + step) + texture(_MainTex, v_uv - step)) * 0.15;
    c += (texture(_MainTex, v_uv + 2.0 * step) + texture(_MainTex, v_uv - 2.0 * step)) * 0.10;
    c += (texture(_MainTex, v_uv + 3.0 * step) + texture(_MainTex, v_uv - 3.0 * step)) * 0.05;
    fragColor = c;
#else
    vec4 src = texture(_MainTex, v_uv);
    fragColor = vec4(src.rgb + texture(_BlurTex, v_uv).rgb * _bloomColor.rgb * _bloomFactor, src.a);
#endif
}
#endif
