// Reads the browser's PNG pictures (8-bit RGB or RGBA, not interlaced) and says how much of a
// box is a colour: what a player would see there, not an exact pixel match.
import { inflateSync } from 'node:zlib';

export function decode(png) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) throw new Error(`PNG kind ${depth}/${colour}/${interlace} not read`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? out[i - channels] : 0;
      const up = above[i];
      const corner = i >= channels ? above[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      out[i] = (line[i] + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// The share of the box [x, y, w, h] (picture pixels, clipped to the picture) whose colour is
// within `tolerance` levels of `rgb` (0xrrggbb) on every channel.
export function shareOf(picture, [x, y, w, h], rgb, tolerance = 8) {
  const want = [(rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff];
  const x0 = Math.max(0, Math.round(x)), y0 = Math.max(0, Math.round(y));
  const x1 = Math.min(picture.width, Math.round(x + w)), y1 = Math.min(picture.height, Math.round(y + h));
  let total = 0, matching = 0;
  for (let row = y0; row < y1; ++row) {
    for (let column = x0; column < x1; ++column) {
      const at = (row * picture.width + column) * picture.channels;
      ++total;
      if (want.every((value, channel) => Math.abs(picture.pixels[at + channel] - value) <= tolerance)) ++matching;
    }
  }
  return total ? matching / total : 0;
}
