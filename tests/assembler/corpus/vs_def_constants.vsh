; vs.1.1 def: its constants leave the function for the vertex declaration.
; The layout of a shader kept in a C string: comment lines before the
; version, blank and space-only lines, tabs before ';', a comment right after
; an operand, a byte above 127 in a comment (r²), CR LF line ends, and no
; line end after the last line.

   
vs.1.1		; version
	
def c95, 0.5, 0.5, 0.5, 0.5		; half, to move -1..1 into 0..1
def c127, -1, 1., .25, 2f
  def c0, 0.75f, -.5, 1.f, 0

m4x4 oPos, v0, c8			; clip space
m3x3 r5, v4, c0;transform the tangent
m3x3 r7.xyz, v1, c0
add r2, c12, -r4
dp3 r8.x, r5, r2
dp3 r8.w, r8.xyz, r8.xyz      ; length²
rsq r8.w, r8.w
mul r8, r8, r8.w  
def c96, 1, 0, 0, 1	; a def between instructions
mad oT2.xyz, r8.xyz, c95, c95
 ; an indented comment
dp3 r2.x, r2.xyz, r2.xyz
mul r2.x, r2.x, c13.w
rsq r2, r2.x
mul oD0, r2, c96
mov oT0.xy, v3.xy
mov oD0.a, c127.z