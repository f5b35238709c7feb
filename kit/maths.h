// The game's sine, cosine and arc tangent: the same bits on every build.
// Each platform's maths library may round the last bit its own way (glibc
// and the browser's WebAssembly build differ on about one atan2 in five),
// and one bit of a position is enough for a recording made on one to replay
// differently on the other. These are musl's functions, compiled into every
// build from the copies under kit/maths/musl/. Square roots need no such
// care: IEEE arithmetic rounds them exactly everywhere.
#pragma once

namespace kit {

double Sin(double x);
double Cos(double x);
double Atan2(double y, double x);

}  // namespace kit
