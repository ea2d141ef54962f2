// The battle camera's mask: the picture darkens towards its edges into the material's colour, by the
// material's emission, so the eye rests on the middle of the field.
uniform vec4 Colour;
uniform float Emission;

void main() {
  vec4 picture = texture(SourceImage, ScreenUv);
  vec2 fromCentre = (ScreenUv - 0.5) * vec2(SourceSize.x / SourceSize.y, 1.0);
  float edge = smoothstep(0.3, 0.75, length(fromCentre));
  FragColour = vec4(mix(picture.rgb, Colour.rgb, edge * Emission), 1.0);
}
