// Writes region_grid.txt: the planet's region key for every 1° × 1° cell, in the planet
// texture's mapping (column c covers longitudes -180 + c .. -179 + c, row r latitudes
// 90 - r .. 89 - r). Land comes from Natural Earth's 1:50m land polygons (public domain, through
// the world-atlas package); which continent or ocean a cell belongs to comes from the rules below,
// drawn along the usual geographic boundaries (the Urals, Suez, Panama, the Drake Passage, the
// meridians of Cape Agulhas and Tasmania). Run once with `npm ci && node make_region_grid.js`;
// the build only reads the text file it writes.
"use strict";
const fs = require("fs");
const path = require("path");
const topojson = require("topojson-client");
const topo = require("world-atlas/land-50m.json");

// The question bank's twelve region keys, one letter each in the grid.
const REGIONS = [
  ["E", "Europa"], ["F", "Africa"], ["A", "Asia"], ["N", "AmericaNorte"], ["S", "AmericaSul"],
  ["O", "Oceania"], ["T", "Antartida"], ["a", "OceanoAtlantico"], ["p", "OceanoPacifico"],
  ["i", "OceanoIndico"], ["r", "OceanoArtico"], ["t", "OceanoAntartico"],
];

// Land polygons with their bounding boxes, for a quick reject before the ring test.
const polygons = topojson.feature(topo, topo.objects.land).features[0].geometry.coordinates.map(
  (rings) => {
    let minX = 180, maxX = -180, minY = 90, maxY = -90;
    for (const [x, y] of rings[0]) {
      minX = Math.min(minX, x); maxX = Math.max(maxX, x);
      minY = Math.min(minY, y); maxY = Math.max(maxY, y);
    }
    return { rings, minX, maxX, minY, maxY };
  });

function inRing(ring, x, y) {
  let inside = false;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const [xi, yi] = ring[i], [xj, yj] = ring[j];
    if ((yi > y) !== (yj > y) && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

function isLandPoint(x, y) {
  for (const p of polygons) {
    if (x < p.minX || x > p.maxX || y < p.minY || y > p.maxY) continue;
    if (!inRing(p.rings[0], x, y)) continue;
    if (p.rings.slice(1).some((hole) => inRing(hole, x, y))) continue;
    return true;
  }
  return false;
}

// A cell is land when most of its 3 × 3 sample points are.
function isLandCell(lon, lat) {
  // The polygons' ring test is unreliable at the pole, which the continent's ring runs round:
  // south of 78°S (the ice shelves' edge) it is Antarctica throughout.
  if (lat < -78) return true;
  let n = 0;
  for (const dx of [-1 / 3, 0, 1 / 3])
    for (const dy of [-1 / 3, 0, 1 / 3]) if (isLandPoint(lon + dx, lat + dy)) n++;
  return n >= 5;
}

const within = (v, lo, hi) => v >= lo && v <= hi;

function continentOf(lon, lat) {
  if (lat < -60) return "T";
  if (lon < -168 && lat > 60) return "A";  // Chukotka, across the antimeridian
  if (within(lon, -32, -24) && within(lat, 36, 40)) return "E";  // the Azores
  if (within(lon, -25, -13) && within(lat, 63, 67)) return "E";  // Iceland
  if (within(lon, -75, -10) && lat > 59) return "N";  // Greenland
  if ((lon < -140 || lon > 160) && within(lat, -50, 30)) return "O";  // the Pacific islands
  if (lon > 130 && within(lat, -50, 0)) return "O";  // New Guinea and east
  if (lon > 110 && within(lat, -50, -10.5)) return "O";  // Australia
  if (lon < -25) return lat < 7.2 || (lat < 12.5 && lon > -77.3) ? "S" : "N";
  if (lat < -40) return "T";  // the subantarctic islands of the Indian Ocean
  if (within(lon, -26, 60) && lat < 0) return "F";  // with Madagascar and the Mascarenes
  if (within(lon, -26, 11.5) && lat < 37.5) return "F";  // up to Tunisia, below Sicily
  if (within(lon, 11.5, 32.5) && lat < 35.9) return "F";  // Libya, Egypt west of Suez
  if (within(lon, 32.5, 52) && lat < 12) return "F";  // the Horn of Africa
  if (within(lon, 32.5, 35) && lat < 29.5) return "F";  // Egypt by the Red Sea
  if (within(lon, -26, 60) && lat >= 35.9) {
    if (lon > 26 && lat < 42) return "A";  // Anatolia
    if (lon > 40 && lat < 44) return "A";  // the Caucasus
    if (lon > 50 && lat < 47) return "A";  // the Caspian's east shore
    return "E";
  }
  return "A";
}

// The west edge, per row, of the Americas' continental land: the westmost run of at least two
// land cells between 130°W and 30°W. Sea east of it in that row is Atlantic, west of it Pacific.
function americasWestEdge(landRow) {
  for (let c = 50; c < 150; c++) {  // columns of 130°W .. 30°W
    if (landRow[c] && landRow[c + 1]) return c;
  }
  return -1;
}

function oceanOf(lon, lat, col, westEdge) {
  if (lat > 66) return "r";
  if (lat < -60) return "t";
  if (within(lon, 46.5, 55) && within(lat, 36.5, 47.5)) return "A";  // the Caspian, a lake
  if (lon >= 20) {
    if (lon >= 146.5) return "p";
    if (lat >= 31) return lon < 60 ? "a" : lon < 100 ? "A" : "p";  // the Mediterranean; inland; the north Pacific
    if (lon > 100 && lat > -8) return "p";  // the South China Sea and the seas of Indonesia
    return "i";
  }
  if (westEdge >= 0 && lat < 66) return col > westEdge ? "a" : "p";
  return lon >= -67 ? "a" : "p";  // south of the continents: the Drake Passage meridian
}

const rows = [];
for (let r = 0; r < 180; r++) {
  const lat = 89.5 - r;
  const land = [];
  for (let c = 0; c < 360; c++) land.push(isLandCell(-179.5 + c, lat));
  const westEdge = americasWestEdge(land);
  let line = "";
  for (let c = 0; c < 360; c++) {
    const lon = -179.5 + c;
    line += land[c] ? continentOf(lon, lat) : oceanOf(lon, lat, c, westEdge);
  }
  rows.push(line);
}

const legend = REGIONS.map(([ch, key]) => `${ch}=${key}`).join(" ");
const out = [
  "# Region of every 1-degree cell: 180 rows from 90N to 90S, 360 columns from 180W eastwards.",
  "# Generated by make_region_grid.js from Natural Earth 1:50m land (public domain). Legend:",
  `# ${legend}`,
  ...rows,
].join("\n") + "\n";
fs.writeFileSync(path.join(__dirname, "region_grid.txt"), out);
const counts = {};
for (const row of rows) for (const ch of row) counts[ch] = (counts[ch] || 0) + 1;
console.log(REGIONS.map(([ch, key]) => `${key} ${counts[ch] || 0}`).join(", "));
