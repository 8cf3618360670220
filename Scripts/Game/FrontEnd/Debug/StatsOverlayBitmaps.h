#pragma once
// The overlay's tiny pixel bitmaps, written top row first ('#' lit); cells
// are read with row 0 at the bottom. The reference lines end where the
// frame time is 1/F, 1/(2F) and 1/(3F) of the plot's top rate F (plot
// rows 100, 50 and 33: each line is the row below), the label
// boxes behind the label rows 93, 48 and 23, each swatch just left of its
// band's word in the legend (band 0 "cpu", band 1 "render", band 2 "other").
#include <cstdint>

namespace TarvoGame::StatsBitmaps
{
    inline constexpr const char* kDigitRows[] = {
        "###..#..###.###.#.#.###.###.###.###.###",
        "#.#.##....#...#.#.#.#...#.....#.#.#.#.#",
        "#.#..#..###.###.###.###.###...#.###.###",
        "#.#..#..#.....#...#...#.#.#...#.#.#...#",
        "###.###.###.###...#.###.###...#.###.###",
    };
    inline constexpr const char* kRateUnitRows[] = {
        "###.###..##",
        "#...#.#.##.",
        "##..###...#",
        "#...#...##.",
    };
    inline constexpr const char* kMemoryUnitRows[] = {
        "#####.#..",
        "#.#.#.###",
        "#.#.#.#.#",
        "#.#.#.###",
    };
    inline constexpr const char* kLegendRows[] = {
        "..............#..#.................................................................#...........",
        ".........###.###.###.###.#.#..............###.###.#.#................#.#.###.###.###.###.#.#...",
        ".........#.#..#..#.#.###.##...............#...#.#.#.#................##..###.#.#.#.#.###.##....",
        ".........#.#..#..#.#.#...#................#...###.#.#................#...#...#.#.#.#.#...#.....",
        ".........###..#..#.#.###.#................###.#...###................#...###.#.#.###.###.#.....",
    };
    constexpr int32_t kLegendColumns = 95;
    inline constexpr int32_t kLineRows[3] = { 99, 49, 32 };
    inline constexpr int32_t kLabelBoxRows[3] = { 91, 46, 21 };
    inline constexpr int32_t kSwatchColumns[3] = { 36, 63, 3 };

    // Cell (c, r) of a bitmap of this many rows, row 0 at the bottom.
    template <int32_t Rows>
    constexpr bool Cell(const char* const (&rows)[Rows], int32_t c, int32_t r) { return rows[Rows - 1 - r][c] == '#'; }
    constexpr bool DigitCell(int32_t c, int32_t r) { return Cell(kDigitRows, c, r); }
    constexpr bool RateUnitCell(int32_t c, int32_t r) { return Cell(kRateUnitRows, c, r); }
    constexpr bool MemoryUnitCell(int32_t c, int32_t r) { return Cell(kMemoryUnitRows, c, r); }
    constexpr bool LegendCell(int32_t c, int32_t r) { return Cell(kLegendRows, c, r); }
}
