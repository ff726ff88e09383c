// Ripple: shifts the source around a ring of width _waveWidth at distance _curWaveDis from
// _startPos (screen-normalised, from the lower left).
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
uniform float _distanceFactor;
uniform float _timeFactor;
uniform float _totalFactor;
uniform float _waveWidth;
uniform float _curWaveDis;
uniform vec4 _startPos;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec2 dv = _startPos.xy - v_uv;
    // Measure the ring in screen proportions so it stays round on a tall screen.
    dv.y *= _MainTex_TexelSize.w / max(_MainTex_TexelSize.z, 1.0);
    float dis = length(dv);
    float ring = clamp(_waveWidth - abs(_curWaveDis - dis), 0.0, 1.0) / max(_waveWidth, 1e-4);
    float wave = sin(dis * _distanceFactor + _curWaveDis * _timeFactor) * _totalFactor * 0.01;
    vec2 offset = dis > 1e-5 ? normalize(dv) * wave * ring : vec2(0.0);
    fragColor = texture(_MainTex, v_uv + offset);
}
#endif
