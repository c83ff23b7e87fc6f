// The library catalogue and the pack plan.
#include "VxConstantsLibrary.h"

#include <cstdio>

// Each row gives a file name, a four-letter code, a number that is 1 throughout, and a
// description. The code follows the kind of file: VXMF for fonts, VXML for images and masks, VXGL
// for the language, tuvorans and help files, VXFD for .tfd, VXID for .tid and VXIL for .til. The
// 371 rows are 13 font, image and mask files, 3 single libraries, 269 .tfd files and 43 pairs of
// instrument files. A new row needs the array size raised with it: too many rows do not compile,
// while too large a size leaves blank records at the end.
constinit const std::array<VxCatalogueRecord, 371> VX_LIBRARY_CATALOGUE{{
    {"font01_1.lib", "VXMF", 1, "Font Library 1"},
    {"font02_1.lib", "VXMF", 1, "Font Library 2"},
    {"font03_1.lib", "VXMF", 1, "Font Library 3"},
    {"font04_1.lib", "VXMF", 1, "Font Library 4"},
    {"image01_1.lib", "VXML", 1, "Image Library 1"},
    {"image02_1.lib", "VXML", 1, "Image Library 2"},
    {"image03_1.lib", "VXML", 1, "Image Library 3"},
    {"image04_1.lib", "VXML", 1, "Image Library 4"},
    {"image05_1.lib", "VXML", 1, "Image Library 5"},
    {"mask01_1.lib", "VXML", 1, "Mask Library 1"},
    {"mask02_1.lib", "VXML", 1, "Mask Library 2"},
    {"mask03_1.lib", "VXML", 1, "Mask Library 3"},
    {"mask04_1.lib", "VXML", 1, "Mask Library 4"},
    {"lang_1.lib", "VXGL", 1, "Language Library"},
    {"tuvorans_1.lib", "VXGL", 1, "Tuvorans Library"},
    {"help_1.lib", "VXGL", 1, "Help Library"},
    {"frag001_1.tfd", "VXFD", 1, "Knowledge Library 1 Directory"},
    {"frag002_1.tfd", "VXFD", 1, "Knowledge Library 2 Directory"},
    {"frag003_1.tfd", "VXFD", 1, "Knowledge Library 3 Directory"},
    {"frag004_1.tfd", "VXFD", 1, "Knowledge Library 4 Directory"},
    {"frag005_1.tfd", "VXFD", 1, "Knowledge Library 5 Directory"},
    {"frag006_1.tfd", "VXFD", 1, "Knowledge Library 6 Directory"},
    {"frag007_1.tfd", "VXFD", 1, "Knowledge Library 7 Directory"},
    {"frag008_1.tfd", "VXFD", 1, "Knowledge Library 8 Directory"},
    {"frag009_1.tfd", "VXFD", 1, "Knowledge Library 9 Directory"},
    {"frag010_1.tfd", "VXFD", 1, "Knowledge Library 10 Directory"},
    {"frag011_1.tfd", "VXFD", 1, "Knowledge Library 11 Directory"},
    {"frag012_1.tfd", "VXFD", 1, "Knowledge Library 12 Directory"},
    {"frag013_1.tfd", "VXFD", 1, "Knowledge Library 13 Directory"},
    {"frag014_1.tfd", "VXFD", 1, "Knowledge Library 14 Directory"},
    {"frag015_1.tfd", "VXFD", 1, "Knowledge Library 15 Directory"},
    {"frag016_1.tfd", "VXFD", 1, "Knowledge Library 16 Directory"},
    {"frag017_1.tfd", "VXFD", 1, "Knowledge Library 17 Directory"},
    {"frag018_1.tfd", "VXFD", 1, "Knowledge Library 18 Directory"},
    {"frag019_1.tfd", "VXFD", 1, "Knowledge Library 19 Directory"},
    {"frag020_1.tfd", "VXFD", 1, "Knowledge Library 20 Directory"},
    {"frag021_1.tfd", "VXFD", 1, "Knowledge Library 21 Directory"},
    {"frag022_1.tfd", "VXFD", 1, "Knowledge Library 22 Directory"},
    {"frag023_1.tfd", "VXFD", 1, "Knowledge Library 23 Directory"},
    {"frag024_1.tfd", "VXFD", 1, "Knowledge Library 24 Directory"},
    {"frag025_1.tfd", "VXFD", 1, "Knowledge Library 25 Directory"},
    {"frag026_1.tfd", "VXFD", 1, "Knowledge Library 26 Directory"},
    {"frag027_1.tfd", "VXFD", 1, "Knowledge Library 27 Directory"},
    {"frag028_1.tfd", "VXFD", 1, "Knowledge Library 28 Directory"},
    {"frag029_1.tfd", "VXFD", 1, "Knowledge Library 29 Directory"},
    {"frag030_1.tfd", "VXFD", 1, "Knowledge Library 30 Directory"},
    {"frag031_1.tfd", "VXFD", 1, "Knowledge Library 31 Directory"},
    {"frag032_1.tfd", "VXFD", 1, "Knowledge Library 32 Directory"},
    {"frag033_1.tfd", "VXFD", 1, "Knowledge Library 33 Directory"},
    {"frag034_1.tfd", "VXFD", 1, "Knowledge Library 34 Directory"},
    {"frag035_1.tfd", "VXFD", 1, "Knowledge Library 35 Directory"},
    {"frag036_1.tfd", "VXFD", 1, "Knowledge Library 36 Directory"},
    {"frag037_1.tfd", "VXFD", 1, "Knowledge Library 37 Directory"},
    {"frag038_1.tfd", "VXFD", 1, "Knowledge Library 38 Directory"},
    {"frag039_1.tfd", "VXFD", 1, "Knowledge Library 39 Directory"},
    {"frag040_1.tfd", "VXFD", 1, "Knowledge Library 40 Directory"},
    {"frag041_1.tfd", "VXFD", 1, "Knowledge Library 41 Directory"},
    {"frag042_1.tfd", "VXFD", 1, "Knowledge Library 42 Directory"},
    {"frag043_1.tfd", "VXFD", 1, "Knowledge Library 43 Directory"},
    {"frag044_1.tfd", "VXFD", 1, "Knowledge Library 44 Directory"},
    {"frag045_1.tfd", "VXFD", 1, "Knowledge Library 45 Directory"},
    {"frag046_1.tfd", "VXFD", 1, "Knowledge Library 46 Directory"},
    {"frag047_1.tfd", "VXFD", 1, "Knowledge Library 47 Directory"},
    {"frag048_1.tfd", "VXFD", 1, "Knowledge Library 48 Directory"},
    {"frag049_1.tfd", "VXFD", 1, "Knowledge Library 49 Directory"},
    {"frag050_1.tfd", "VXFD", 1, "Knowledge Library 50 Directory"},
    {"frag051_1.tfd", "VXFD", 1, "Knowledge Library 51 Directory"},
    {"frag052_1.tfd", "VXFD", 1, "Knowledge Library 52 Directory"},
    {"frag053_1.tfd", "VXFD", 1, "Knowledge Library 53 Directory"},
    {"frag054_1.tfd", "VXFD", 1, "Knowledge Library 54 Directory"},
    {"frag055_1.tfd", "VXFD", 1, "Knowledge Library 55 Directory"},
    {"frag056_1.tfd", "VXFD", 1, "Knowledge Library 56 Directory"},
    {"frag057_1.tfd", "VXFD", 1, "Knowledge Library 57 Directory"},
    {"frag058_1.tfd", "VXFD", 1, "Knowledge Library 58 Directory"},
    {"frag059_1.tfd", "VXFD", 1, "Knowledge Library 59 Directory"},
    {"frag060_1.tfd", "VXFD", 1, "Knowledge Library 60 Directory"},
    {"frag061_1.tfd", "VXFD", 1, "Knowledge Library 61 Directory"},
    {"frag062_1.tfd", "VXFD", 1, "Knowledge Library 62 Directory"},
    {"frag063_1.tfd", "VXFD", 1, "Knowledge Library 63 Directory"},
    {"frag064_1.tfd", "VXFD", 1, "Knowledge Library 64 Directory"},
    {"frag065_1.tfd", "VXFD", 1, "Knowledge Library 65 Directory"},
    {"frag066_1.tfd", "VXFD", 1, "Knowledge Library 66 Directory"},
    {"frag067_1.tfd", "VXFD", 1, "Knowledge Library 67 Directory"},
    {"frag068_1.tfd", "VXFD", 1, "Knowledge Library 68 Directory"},
    {"frag069_1.tfd", "VXFD", 1, "Knowledge Library 69 Directory"},
    {"frag070_1.tfd", "VXFD", 1, "Knowledge Library 70 Directory"},
    {"frag071_1.tfd", "VXFD", 1, "Knowledge Library 71 Directory"},
    {"frag072_1.tfd", "VXFD", 1, "Knowledge Library 72 Directory"},
    {"frag073_1.tfd", "VXFD", 1, "Knowledge Library 73 Directory"},
    {"frag074_1.tfd", "VXFD", 1, "Knowledge Library 74 Directory"},
    {"frag075_1.tfd", "VXFD", 1, "Knowledge Library 75 Directory"},
    {"frag076_1.tfd", "VXFD", 1, "Knowledge Library 76 Directory"},
    {"frag077_1.tfd", "VXFD", 1, "Knowledge Library 77 Directory"},
    {"frag078_1.tfd", "VXFD", 1, "Knowledge Library 78 Directory"},
    {"frag079_1.tfd", "VXFD", 1, "Knowledge Library 79 Directory"},
    {"frag080_1.tfd", "VXFD", 1, "Knowledge Library 80 Directory"},
    {"frag081_1.tfd", "VXFD", 1, "Knowledge Library 81 Directory"},
    {"frag082_1.tfd", "VXFD", 1, "Knowledge Library 82 Directory"},
    {"frag083_1.tfd", "VXFD", 1, "Knowledge Library 83 Directory"},
    {"frag084_1.tfd", "VXFD", 1, "Knowledge Library 84 Directory"},
    {"frag085_1.tfd", "VXFD", 1, "Knowledge Library 85 Directory"},
    {"frag086_1.tfd", "VXFD", 1, "Knowledge Library 86 Directory"},
    {"frag087_1.tfd", "VXFD", 1, "Knowledge Library 87 Directory"},
    {"frag088_1.tfd", "VXFD", 1, "Knowledge Library 88 Directory"},
    {"frag089_1.tfd", "VXFD", 1, "Knowledge Library 89 Directory"},
    {"frag090_1.tfd", "VXFD", 1, "Knowledge Library 90 Directory"},
    {"frag091_1.tfd", "VXFD", 1, "Knowledge Library 91 Directory"},
    {"frag092_1.tfd", "VXFD", 1, "Knowledge Library 92 Directory"},
    {"frag093_1.tfd", "VXFD", 1, "Knowledge Library 93 Directory"},
    {"frag094_1.tfd", "VXFD", 1, "Knowledge Library 94 Directory"},
    {"frag095_1.tfd", "VXFD", 1, "Knowledge Library 95 Directory"},
    {"frag096_1.tfd", "VXFD", 1, "Knowledge Library 96 Directory"},
    {"frag097_1.tfd", "VXFD", 1, "Knowledge Library 97 Directory"},
    {"frag098_1.tfd", "VXFD", 1, "Knowledge Library 98 Directory"},
    {"frag099_1.tfd", "VXFD", 1, "Knowledge Library 99 Directory"},
    {"frag100_1.tfd", "VXFD", 1, "Knowledge Library 100 Directory"},
    {"frag101_1.tfd", "VXFD", 1, "Knowledge Library 101 Directory"},
    {"frag102_1.tfd", "VXFD", 1, "Knowledge Library 102 Directory"},
    {"frag103_1.tfd", "VXFD", 1, "Knowledge Library 103 Directory"},
    {"frag104_1.tfd", "VXFD", 1, "Knowledge Library 104 Directory"},
    {"frag105_1.tfd", "VXFD", 1, "Knowledge Library 105 Directory"},
    {"frag106_1.tfd", "VXFD", 1, "Knowledge Library 106 Directory"},
    {"frag107_1.tfd", "VXFD", 1, "Knowledge Library 107 Directory"},
    {"frag108_1.tfd", "VXFD", 1, "Knowledge Library 108 Directory"},
    {"frag109_1.tfd", "VXFD", 1, "Knowledge Library 109 Directory"},
    {"frag110_1.tfd", "VXFD", 1, "Knowledge Library 110 Directory"},
    {"frag111_1.tfd", "VXFD", 1, "Knowledge Library 111 Directory"},
    {"frag112_1.tfd", "VXFD", 1, "Knowledge Library 112 Directory"},
    {"frag113_1.tfd", "VXFD", 1, "Knowledge Library 113 Directory"},
    {"frag114_1.tfd", "VXFD", 1, "Knowledge Library 114 Directory"},
    {"frag115_1.tfd", "VXFD", 1, "Knowledge Library 115 Directory"},
    {"frag116_1.tfd", "VXFD", 1, "Knowledge Library 116 Directory"},
    {"frag117_1.tfd", "VXFD", 1, "Knowledge Library 117 Directory"},
    {"frag118_1.tfd", "VXFD", 1, "Knowledge Library 118 Directory"},
    {"frag119_1.tfd", "VXFD", 1, "Knowledge Library 119 Directory"},
    {"frag120_1.tfd", "VXFD", 1, "Knowledge Library 120 Directory"},
    {"frag121_1.tfd", "VXFD", 1, "Knowledge Library 121 Directory"},
    {"frag122_1.tfd", "VXFD", 1, "Knowledge Library 122 Directory"},
    {"frag123_1.tfd", "VXFD", 1, "Knowledge Library 123 Directory"},
    {"frag124_1.tfd", "VXFD", 1, "Knowledge Library 124 Directory"},
    {"frag125_1.tfd", "VXFD", 1, "Knowledge Library 125 Directory"},
    {"frag126_1.tfd", "VXFD", 1, "Knowledge Library 126 Directory"},
    {"frag127_1.tfd", "VXFD", 1, "Knowledge Library 127 Directory"},
    {"frag128_1.tfd", "VXFD", 1, "Knowledge Library 128 Directory"},
    {"frag129_1.tfd", "VXFD", 1, "Knowledge Library 129 Directory"},
    {"frag130_1.tfd", "VXFD", 1, "Knowledge Library 130 Directory"},
    {"frag131_1.tfd", "VXFD", 1, "Knowledge Library 131 Directory"},
    {"frag132_1.tfd", "VXFD", 1, "Knowledge Library 132 Directory"},
    {"frag133_1.tfd", "VXFD", 1, "Knowledge Library 133 Directory"},
    {"frag134_1.tfd", "VXFD", 1, "Knowledge Library 134 Directory"},
    {"frag135_1.tfd", "VXFD", 1, "Knowledge Library 135 Directory"},
    {"frag136_1.tfd", "VXFD", 1, "Knowledge Library 136 Directory"},
    {"frag137_1.tfd", "VXFD", 1, "Knowledge Library 137 Directory"},
    {"frag138_1.tfd", "VXFD", 1, "Knowledge Library 138 Directory"},
    {"frag139_1.tfd", "VXFD", 1, "Knowledge Library 139 Directory"},
    {"frag140_1.tfd", "VXFD", 1, "Knowledge Library 140 Directory"},
    {"frag141_1.tfd", "VXFD", 1, "Knowledge Library 141 Directory"},
    {"frag142_1.tfd", "VXFD", 1, "Knowledge Library 142 Directory"},
    {"frag143_1.tfd", "VXFD", 1, "Knowledge Library 143 Directory"},
    {"frag144_1.tfd", "VXFD", 1, "Knowledge Library 144 Directory"},
    {"frag145_1.tfd", "VXFD", 1, "Knowledge Library 145 Directory"},
    {"frag146_1.tfd", "VXFD", 1, "Knowledge Library 146 Directory"},
    {"frag147_1.tfd", "VXFD", 1, "Knowledge Library 147 Directory"},
    {"frag148_1.tfd", "VXFD", 1, "Knowledge Library 148 Directory"},
    {"frag149_1.tfd", "VXFD", 1, "Knowledge Library 149 Directory"},
    {"frag150_1.tfd", "VXFD", 1, "Knowledge Library 150 Directory"},
    {"frag151_1.tfd", "VXFD", 1, "Knowledge Library 151 Directory"},
    {"frag152_1.tfd", "VXFD", 1, "Knowledge Library 152 Directory"},
    {"frag153_1.tfd", "VXFD", 1, "Knowledge Library 153 Directory"},
    {"frag154_1.tfd", "VXFD", 1, "Knowledge Library 154 Directory"},
    {"frag155_1.tfd", "VXFD", 1, "Knowledge Library 155 Directory"},
    {"frag156_1.tfd", "VXFD", 1, "Knowledge Library 156 Directory"},
    {"frag157_1.tfd", "VXFD", 1, "Knowledge Library 157 Directory"},
    {"frag158_1.tfd", "VXFD", 1, "Knowledge Library 158 Directory"},
    {"frag159_1.tfd", "VXFD", 1, "Knowledge Library 159 Directory"},
    {"frag160_1.tfd", "VXFD", 1, "Knowledge Library 160 Directory"},
    {"frag161_1.tfd", "VXFD", 1, "Knowledge Library 161 Directory"},
    {"frag162_1.tfd", "VXFD", 1, "Knowledge Library 162 Directory"},
    {"frag163_1.tfd", "VXFD", 1, "Knowledge Library 163 Directory"},
    {"frag164_1.tfd", "VXFD", 1, "Knowledge Library 164 Directory"},
    {"frag165_1.tfd", "VXFD", 1, "Knowledge Library 165 Directory"},
    {"frag166_1.tfd", "VXFD", 1, "Knowledge Library 166 Directory"},
    {"frag167_1.tfd", "VXFD", 1, "Knowledge Library 167 Directory"},
    {"frag168_1.tfd", "VXFD", 1, "Knowledge Library 168 Directory"},
    {"frag169_1.tfd", "VXFD", 1, "Knowledge Library 169 Directory"},
    {"frag170_1.tfd", "VXFD", 1, "Knowledge Library 170 Directory"},
    {"frag171_1.tfd", "VXFD", 1, "Knowledge Library 171 Directory"},
    {"frag172_1.tfd", "VXFD", 1, "Knowledge Library 172 Directory"},
    {"frag173_1.tfd", "VXFD", 1, "Knowledge Library 173 Directory"},
    {"frag174_1.tfd", "VXFD", 1, "Knowledge Library 174 Directory"},
    {"frag175_1.tfd", "VXFD", 1, "Knowledge Library 175 Directory"},
    {"frag176_1.tfd", "VXFD", 1, "Knowledge Library 176 Directory"},
    {"frag177_1.tfd", "VXFD", 1, "Knowledge Library 177 Directory"},
    {"frag178_1.tfd", "VXFD", 1, "Knowledge Library 178 Directory"},
    {"frag179_1.tfd", "VXFD", 1, "Knowledge Library 179 Directory"},
    {"frag180_1.tfd", "VXFD", 1, "Knowledge Library 180 Directory"},
    {"frag181_1.tfd", "VXFD", 1, "Knowledge Library 181 Directory"},
    {"frag182_1.tfd", "VXFD", 1, "Knowledge Library 182 Directory"},
    {"frag183_1.tfd", "VXFD", 1, "Knowledge Library 183 Directory"},
    {"frag184_1.tfd", "VXFD", 1, "Knowledge Library 184 Directory"},
    {"frag185_1.tfd", "VXFD", 1, "Knowledge Library 185 Directory"},
    {"frag186_1.tfd", "VXFD", 1, "Knowledge Library 186 Directory"},
    {"frag187_1.tfd", "VXFD", 1, "Knowledge Library 187 Directory"},
    {"frag188_1.tfd", "VXFD", 1, "Knowledge Library 188 Directory"},
    {"frag189_1.tfd", "VXFD", 1, "Knowledge Library 189 Directory"},
    {"frag190_1.tfd", "VXFD", 1, "Knowledge Library 190 Directory"},
    {"frag191_1.tfd", "VXFD", 1, "Knowledge Library 191 Directory"},
    {"frag192_1.tfd", "VXFD", 1, "Knowledge Library 192 Directory"},
    {"frag193_1.tfd", "VXFD", 1, "Knowledge Library 193 Directory"},
    {"frag194_1.tfd", "VXFD", 1, "Knowledge Library 194 Directory"},
    {"frag195_1.tfd", "VXFD", 1, "Knowledge Library 195 Directory"},
    {"frag196_1.tfd", "VXFD", 1, "Knowledge Library 196 Directory"},
    {"frag197_1.tfd", "VXFD", 1, "Knowledge Library 197 Directory"},
    {"frag198_1.tfd", "VXFD", 1, "Knowledge Library 198 Directory"},
    {"frag199_1.tfd", "VXFD", 1, "Knowledge Library 199 Directory"},
    {"frag200_1.tfd", "VXFD", 1, "Knowledge Library 200 Directory"},
    {"frag201_1.tfd", "VXFD", 1, "Knowledge Library 201 Directory"},
    {"frag202_1.tfd", "VXFD", 1, "Knowledge Library 202 Directory"},
    {"frag203_1.tfd", "VXFD", 1, "Knowledge Library 203 Directory"},
    {"frag204_1.tfd", "VXFD", 1, "Knowledge Library 204 Directory"},
    {"frag205_1.tfd", "VXFD", 1, "Knowledge Library 205 Directory"},
    {"frag206_1.tfd", "VXFD", 1, "Knowledge Library 206 Directory"},
    {"frag207_1.tfd", "VXFD", 1, "Knowledge Library 207 Directory"},
    {"frag208_1.tfd", "VXFD", 1, "Knowledge Library 208 Directory"},
    {"frag209_1.tfd", "VXFD", 1, "Knowledge Library 209 Directory"},
    {"frag210_1.tfd", "VXFD", 1, "Knowledge Library 210 Directory"},
    {"frag211_1.tfd", "VXFD", 1, "Knowledge Library 211 Directory"},
    {"frag212_1.tfd", "VXFD", 1, "Knowledge Library 212 Directory"},
    {"frag213_1.tfd", "VXFD", 1, "Knowledge Library 213 Directory"},
    {"frag214_1.tfd", "VXFD", 1, "Knowledge Library 214 Directory"},
    {"frag215_1.tfd", "VXFD", 1, "Knowledge Library 215 Directory"},
    {"frag216_1.tfd", "VXFD", 1, "Knowledge Library 216 Directory"},
    {"frag217_1.tfd", "VXFD", 1, "Knowledge Library 217 Directory"},
    {"frag218_1.tfd", "VXFD", 1, "Knowledge Library 218 Directory"},
    {"frag219_1.tfd", "VXFD", 1, "Knowledge Library 219 Directory"},
    {"frag220_1.tfd", "VXFD", 1, "Knowledge Library 220 Directory"},
    {"frag221_1.tfd", "VXFD", 1, "Knowledge Library 221 Directory"},
    {"frag222_1.tfd", "VXFD", 1, "Knowledge Library 222 Directory"},
    {"frag223_1.tfd", "VXFD", 1, "Knowledge Library 223 Directory"},
    {"frag224_1.tfd", "VXFD", 1, "Knowledge Library 224 Directory"},
    {"frag225_1.tfd", "VXFD", 1, "Knowledge Library 225 Directory"},
    {"frag226_1.tfd", "VXFD", 1, "Knowledge Library 226 Directory"},
    {"frag227_1.tfd", "VXFD", 1, "Knowledge Library 227 Directory"},
    {"frag228_1.tfd", "VXFD", 1, "Knowledge Library 228 Directory"},
    {"frag229_1.tfd", "VXFD", 1, "Knowledge Library 229 Directory"},
    {"frag230_1.tfd", "VXFD", 1, "Knowledge Library 230 Directory"},
    {"frag231_1.tfd", "VXFD", 1, "Knowledge Library 231 Directory"},
    {"frag232_1.tfd", "VXFD", 1, "Knowledge Library 232 Directory"},
    {"frag233_1.tfd", "VXFD", 1, "Knowledge Library 233 Directory"},
    {"frag234_1.tfd", "VXFD", 1, "Knowledge Library 234 Directory"},
    {"frag235_1.tfd", "VXFD", 1, "Knowledge Library 235 Directory"},
    {"frag236_1.tfd", "VXFD", 1, "Knowledge Library 236 Directory"},
    {"frag237_1.tfd", "VXFD", 1, "Knowledge Library 237 Directory"},
    {"frag238_1.tfd", "VXFD", 1, "Knowledge Library 238 Directory"},
    {"frag239_1.tfd", "VXFD", 1, "Knowledge Library 239 Directory"},
    {"frag240_1.tfd", "VXFD", 1, "Knowledge Library 240 Directory"},
    {"frag241_1.tfd", "VXFD", 1, "Knowledge Library 241 Directory"},
    {"frag242_1.tfd", "VXFD", 1, "Knowledge Library 242 Directory"},
    {"frag243_1.tfd", "VXFD", 1, "Knowledge Library 243 Directory"},
    {"frag244_1.tfd", "VXFD", 1, "Knowledge Library 244 Directory"},
    {"frag245_1.tfd", "VXFD", 1, "Knowledge Library 245 Directory"},
    {"frag246_1.tfd", "VXFD", 1, "Knowledge Library 246 Directory"},
    {"frag247_1.tfd", "VXFD", 1, "Knowledge Library 247 Directory"},
    {"frag248_1.tfd", "VXFD", 1, "Knowledge Library 248 Directory"},
    {"frag249_1.tfd", "VXFD", 1, "Knowledge Library 249 Directory"},
    {"frag250_1.tfd", "VXFD", 1, "Knowledge Library 250 Directory"},
    {"frag251_1.tfd", "VXFD", 1, "Knowledge Library 251 Directory"},
    {"frag252_1.tfd", "VXFD", 1, "Knowledge Library 252 Directory"},
    {"frag253_1.tfd", "VXFD", 1, "Knowledge Library 253 Directory"},
    {"frag254_1.tfd", "VXFD", 1, "Knowledge Library 254 Directory"},
    {"frag255_1.tfd", "VXFD", 1, "Knowledge Library 255 Directory"},
    {"frag256_1.tfd", "VXFD", 1, "Knowledge Library 256 Directory"},
    {"frag257_1.tfd", "VXFD", 1, "Knowledge Library 257 Directory"},
    {"frag258_1.tfd", "VXFD", 1, "Knowledge Library 258 Directory"},
    {"frag259_1.tfd", "VXFD", 1, "Knowledge Library 259 Directory"},
    {"frag260_1.tfd", "VXFD", 1, "Knowledge Library 260 Directory"},
    {"frag261_1.tfd", "VXFD", 1, "Knowledge Library 261 Directory"},
    {"frag262_1.tfd", "VXFD", 1, "Knowledge Library 262 Directory"},
    {"frag263_1.tfd", "VXFD", 1, "Knowledge Library 263 Directory"},
    {"frag264_1.tfd", "VXFD", 1, "Knowledge Library 264 Directory"},
    {"frag265_1.tfd", "VXFD", 1, "Knowledge Library 265 Directory"},
    {"frag266_1.tfd", "VXFD", 1, "Knowledge Library 266 Directory"},
    {"frag267_1.tfd", "VXFD", 1, "Knowledge Library 267 Directory"},
    {"frag268_1.tfd", "VXFD", 1, "Knowledge Library 268 Directory"},
    {"frag269_1.tfd", "VXFD", 1, "Knowledge Library 269 Directory"},
    {"inst001_1.tid", "VXID", 1, "Instrument Library 1 Directory"},
    {"inst001_1.til", "VXIL", 1, "Instrument Library 1 Data"},
    {"inst002_1.tid", "VXID", 1, "Instrument Library 2 Directory"},
    {"inst002_1.til", "VXIL", 1, "Instrument Library 2 Data"},
    {"inst003_1.tid", "VXID", 1, "Instrument Library 3 Directory"},
    {"inst003_1.til", "VXIL", 1, "Instrument Library 3 Data"},
    {"inst004_1.tid", "VXID", 1, "Instrument Library 4 Directory"},
    {"inst004_1.til", "VXIL", 1, "Instrument Library 4 Data"},
    {"inst005_1.tid", "VXID", 1, "Instrument Library 5 Directory"},
    {"inst005_1.til", "VXIL", 1, "Instrument Library 5 Data"},
    {"inst006_1.tid", "VXID", 1, "Instrument Library 6 Directory"},
    {"inst006_1.til", "VXIL", 1, "Instrument Library 6 Data"},
    {"inst007_1.tid", "VXID", 1, "Instrument Library 7 Directory"},
    {"inst007_1.til", "VXIL", 1, "Instrument Library 7 Data"},
    {"inst008_1.tid", "VXID", 1, "Instrument Library 8 Directory"},
    {"inst008_1.til", "VXIL", 1, "Instrument Library 8 Data"},
    {"inst009_1.tid", "VXID", 1, "Instrument Library 9 Directory"},
    {"inst009_1.til", "VXIL", 1, "Instrument Library 9 Data"},
    {"inst010_1.tid", "VXID", 1, "Instrument Library 10 Directory"},
    {"inst010_1.til", "VXIL", 1, "Instrument Library 10 Data"},
    {"inst011_1.tid", "VXID", 1, "Instrument Library 11 Directory"},
    {"inst011_1.til", "VXIL", 1, "Instrument Library 11 Data"},
    {"inst012_1.tid", "VXID", 1, "Instrument Library 12 Directory"},
    {"inst012_1.til", "VXIL", 1, "Instrument Library 12 Data"},
    {"inst013_1.tid", "VXID", 1, "Instrument Library 13 Directory"},
    {"inst013_1.til", "VXIL", 1, "Instrument Library 13 Data"},
    {"inst014_1.tid", "VXID", 1, "Instrument Library 14 Directory"},
    {"inst014_1.til", "VXIL", 1, "Instrument Library 14 Data"},
    {"inst015_1.tid", "VXID", 1, "Instrument Library 15 Directory"},
    {"inst015_1.til", "VXIL", 1, "Instrument Library 15 Data"},
    {"inst016_1.tid", "VXID", 1, "Instrument Library 16 Directory"},
    {"inst016_1.til", "VXIL", 1, "Instrument Library 16 Data"},
    {"inst017_1.tid", "VXID", 1, "Instrument Library 17 Directory"},
    {"inst017_1.til", "VXIL", 1, "Instrument Library 17 Data"},
    {"inst018_1.tid", "VXID", 1, "Instrument Library 18 Directory"},
    {"inst018_1.til", "VXIL", 1, "Instrument Library 18 Data"},
    {"inst019_1.tid", "VXID", 1, "Instrument Library 19 Directory"},
    {"inst019_1.til", "VXIL", 1, "Instrument Library 19 Data"},
    {"inst020_1.tid", "VXID", 1, "Instrument Library 20 Directory"},
    {"inst020_1.til", "VXIL", 1, "Instrument Library 20 Data"},
    {"inst021_1.tid", "VXID", 1, "Instrument Library 21 Directory"},
    {"inst021_1.til", "VXIL", 1, "Instrument Library 21 Data"},
    {"inst022_1.tid", "VXID", 1, "Instrument Library 22 Directory"},
    {"inst022_1.til", "VXIL", 1, "Instrument Library 22 Data"},
    {"inst023_1.tid", "VXID", 1, "Instrument Library 23 Directory"},
    {"inst023_1.til", "VXIL", 1, "Instrument Library 23 Data"},
    {"inst024_1.tid", "VXID", 1, "Instrument Library 24 Directory"},
    {"inst024_1.til", "VXIL", 1, "Instrument Library 24 Data"},
    {"inst025_1.tid", "VXID", 1, "Instrument Library 25 Directory"},
    {"inst025_1.til", "VXIL", 1, "Instrument Library 25 Data"},
    {"inst026_1.tid", "VXID", 1, "Instrument Library 26 Directory"},
    {"inst026_1.til", "VXIL", 1, "Instrument Library 26 Data"},
    {"inst027_1.tid", "VXID", 1, "Instrument Library 27 Directory"},
    {"inst027_1.til", "VXIL", 1, "Instrument Library 27 Data"},
    {"inst028_1.tid", "VXID", 1, "Instrument Library 28 Directory"},
    {"inst028_1.til", "VXIL", 1, "Instrument Library 28 Data"},
    {"inst029_1.tid", "VXID", 1, "Instrument Library 29 Directory"},
    {"inst029_1.til", "VXIL", 1, "Instrument Library 29 Data"},
    {"inst030_1.tid", "VXID", 1, "Instrument Library 30 Directory"},
    {"inst030_1.til", "VXIL", 1, "Instrument Library 30 Data"},
    {"inst031_1.tid", "VXID", 1, "Instrument Library 31 Directory"},
    {"inst031_1.til", "VXIL", 1, "Instrument Library 31 Data"},
    {"inst032_1.tid", "VXID", 1, "Instrument Library 32 Directory"},
    {"inst032_1.til", "VXIL", 1, "Instrument Library 32 Data"},
    {"inst033_1.tid", "VXID", 1, "Instrument Library 33 Directory"},
    {"inst033_1.til", "VXIL", 1, "Instrument Library 33 Data"},
    {"inst034_1.tid", "VXID", 1, "Instrument Library 34 Directory"},
    {"inst034_1.til", "VXIL", 1, "Instrument Library 34 Data"},
    {"inst035_1.tid", "VXID", 1, "Instrument Library 35 Directory"},
    {"inst035_1.til", "VXIL", 1, "Instrument Library 35 Data"},
    {"inst036_1.tid", "VXID", 1, "Instrument Library 36 Directory"},
    {"inst036_1.til", "VXIL", 1, "Instrument Library 36 Data"},
    {"inst037_1.tid", "VXID", 1, "Instrument Library 37 Directory"},
    {"inst037_1.til", "VXIL", 1, "Instrument Library 37 Data"},
    {"inst038_1.tid", "VXID", 1, "Instrument Library 38 Directory"},
    {"inst038_1.til", "VXIL", 1, "Instrument Library 38 Data"},
    {"inst039_1.tid", "VXID", 1, "Instrument Library 39 Directory"},
    {"inst039_1.til", "VXIL", 1, "Instrument Library 39 Data"},
    {"inst040_1.tid", "VXID", 1, "Instrument Library 40 Directory"},
    {"inst040_1.til", "VXIL", 1, "Instrument Library 40 Data"},
    {"inst041_1.tid", "VXID", 1, "Instrument Library 41 Directory"},
    {"inst041_1.til", "VXIL", 1, "Instrument Library 41 Data"},
    {"inst042_1.tid", "VXID", 1, "Instrument Library 42 Directory"},
    {"inst042_1.til", "VXIL", 1, "Instrument Library 42 Data"},
    {"inst043_1.tid", "VXID", 1, "Instrument Library 43 Directory"},
    {"inst043_1.til", "VXIL", 1, "Instrument Library 43 Data"},
}};

namespace {

// Packs 1..N of a category, every version number 1.
template <std::size_t N, std::size_t Versions>
constexpr std::array<VxPackEntry, N> MakePacks() {
  // The braces value-initialise all N entries, and the loop below then overwrites every one of
  // them, so no entry keeps its blank state. Because the function is constexpr, the whole array
  // can be computed at compile time, which the constinit tables below depend on.
  std::array<VxPackEntry, N> packs{};
  // The index runs from 0 to N - 1 while pack numbers run from 1 to N, so pack p always sits at
  // position p - 1. The tables are therefore in ascending pack order without gaps or duplicates.
  for (std::size_t i = 0; i < N; ++i) {
    // The cast is needed because a std::size_t that is not a constant may not be narrowed to int
    // inside braces. Versions is the number of files in each pack and ends up as the entry's
    // version count. With Versions 1, pack 3 becomes {3, {1, 0}, 1}; with Versions 2 it becomes
    // {3, {1, 1}, 2}. The 0 only fills the slot of a file the pack does not have. Just two version
    // numbers are supplied, so Versions has to be 1 or 2.
    packs[i] = VxPackEntry{static_cast<int>(i + 1), {1, Versions > 1 ? 1 : 0}, Versions};
  }
  // The array is returned by value, so each table below owns its own entries and shares nothing
  // with the others.
  return packs;
}

// The first template argument must equal the array size, since std::array types of different
// lengths do not convert to each other and a mismatch stops the build. The second argument is the
// number of files per pack. These four entries give the names font01_1.lib to font04_1.lib, the
// same names as the font rows of the catalogue, so a new font pack needs a change in both places.
constinit const std::array<VxPackEntry, 4> kFonts = MakePacks<4, 1>();
// One file per pack, so only file index 0 yields a name: image01_1.lib to image05_1.lib.
constinit const std::array<VxPackEntry, 5> kImages = MakePacks<5, 1>();
// Masks have a table and a name stem of their own, although their catalogue rows carry the same
// VXML code as the images. The code alone therefore does not tell the two kinds apart.
constinit const std::array<VxPackEntry, 4> kMasks = MakePacks<4, 1>();
// This table and the two after it hold a single pack with number 1. That number does not appear in
// the file name, because VxPackFileName adds no digits for these three categories.
constinit const std::array<VxPackEntry, 1> kHelp = MakePacks<1, 1>();
// Kept apart from the help table although the contents are equal, because the category key, not
// the entry, decides the file name.
constinit const std::array<VxPackEntry, 1> kLang = MakePacks<1, 1>();
// As with help and lang, a second pack here with the same version number would produce the same
// file name as the first.
constinit const std::array<VxPackEntry, 1> kTuvorans = MakePacks<1, 1>();
// Two files per pack: index 0 is the .tid directory and index 1 the .til data. The 43 packs thus
// stand for 86 files, which match the 86 instrument rows of the catalogue.
constinit const std::array<VxPackEntry, 43> kInstruments = MakePacks<43, 2>();
constinit const std::array<VxPackEntry, 269> kFragments = MakePacks<269, 2>();

// Ties each category key to its pack table. The tables differ in length, so the category refers to
// them through a view and does not hold the entries itself; this works because they have static
// storage and outlive every reader. They must stay defined above this array. The order here (help,
// lang, tuvorans) differs from that of the catalogue (lang, tuvorans, help), so a position in one
// must not be used as an index into the other.
constinit const std::array<VxPackCategory, 8> kCategories{{
    {VX_PACKS_FONTS, kFonts},
    {VX_PACKS_IMAGES, kImages},
    {VX_PACKS_MASKS, kMasks},
    {VX_PACKS_HELP, kHelp},
    {VX_PACKS_LANG, kLang},
    {VX_PACKS_TUVORANS, kTuvorans},
    {VX_PACKS_INSTRUMENTS, kInstruments},
    {VX_PACKS_FRAGMENTS, kFragments},
}};

}  // namespace

// The outer level of the lookup: plan number, then category key, then pack entries. The single
// plan refers to kCategories, which must be defined before it. constinit makes the compiler reject
// any initialiser that would have to run at start-up, so code that runs during static
// initialisation elsewhere can already read the plan. A further plan needs a number of its own,
// because the search below stops at the first match.
constinit const std::array<VxPackPlan, 1> VX_PACK_PLANS{{
    {VX_PACK_PLAN_NUMBER, kCategories},
}};

// Searches the plan table from the front and returns a pointer into it. The pointer stays valid
// for the whole run and must not be deleted. With the one plan above, every number other than
// VX_PACK_PLAN_NUMBER gives nullptr, so a caller that passes a number from elsewhere has to check
// the result.
const VxPackPlan* VxFindPackPlan(int aPlan) {
  // The loop variable has to be a reference. With a copy, the address returned below would point
  // at a local that is gone once the function returns.
  for (const VxPackPlan& plan : VX_PACK_PLANS) {
    if (plan.mPlan == aPlan) {
      return &plan;
    }
  }
  // An unknown plan number is an ordinary result here, reported by the null pointer and not by an
  // exception or a log entry.
  return nullptr;
}

// Gives the packs of one category of the plan numbered VX_PACK_PLAN_NUMBER; other plans cannot be
// reached through it. The result is a view of the static tables, so nothing is copied and it may
// be kept for as long as the program runs. For VX_PACKS_INSTRUMENTS it has 43 entries, with pack 1
// at index 0. Each entry can be passed on to VxPackFileName together with the same category key.
std::span<const VxPackEntry> VxPlanPacks(std::string_view aCategory) {
  const VxPackPlan* plan = VxFindPackPlan(VX_PACK_PLAN_NUMBER);
  // VxFindPackPlan can return null, so this test comes before the categories are read. If
  // VX_PACK_PLANS no longer held the current plan number, every category would come out empty
  // instead of crashing here.
  if (plan != nullptr) {
    for (const VxPackCategory& category : plan->mCategories) {
      // The key is compared by content, exactly and with case, so a key built at run time works as
      // well as the VX_PACKS_ constants. The first match wins; a second category with the same key
      // would not be reached.
      if (category.mKey == aCategory) {
        return category.mPacks;
      }
    }
  }
  // An empty span stands for an unknown category. Callers can loop over it without a check, but
  // must not read its first element before testing for emptiness.
  return {};
}

// Builds the name as stem, optional zero-padded pack number, underscore, version and extension.
// For example, instrument pack 7 with file index 1 gives "inst007_1.til", and font pack 2 with
// index 0 gives "font02_1.lib". An empty string is the only sign of failure: it is returned for a
// file index the pack does not have, for an unknown category, and for a category without an
// extension at that index. The function only forms the text and does not look at the catalogue or
// the disk.
std::string VxPackFileName(std::string_view aCategory, const VxPackEntry& aEntry, std::size_t aFileIndex) {
  // Must come before mVersions is read. For a one-file pack the count is 1, so index 1 ends here
  // and the filler 0 in its second version slot cannot turn up in a name. The index is unsigned,
  // so no test for negative values is needed.
  if (aFileIndex >= aEntry.mVersionCount) {
    return {};
  }
  // Each file of a pack has its own version number, so the two files of an instrument or fragment
  // pack could carry different versions. MakePacks sets both to 1, hence the "_1" in the names
  // today.
  const int version = aEntry.mVersions[aFileIndex];
  // Stem: kind word and number; the two-file packs add a second extension.
  std::string_view word;
  // Serves both as the minimum width of the pack number and as a switch: if it is still 0 after
  // the branches, the number is left out of the name.
  int digits = 0;
  // The defaults suit the one-file categories, so their branches leave the extensions alone. The
  // empty second extension marks a file that does not exist for the category and is tested after
  // the branches. The array has two places, which fits the file counts of 1 and 2 that the tables
  // use.
  std::string_view extensions[2] = {".lib", ""};
  // The comparisons are by content, so this chain has to know every key that appears in
  // kCategories. A category added only to that table would be found by VxPlanPacks but get empty
  // file names here.
  if (aCategory == VX_PACKS_FONTS) {
    // The comma joins two assignments into one statement; both are carried out, from left to
    // right. Two digits is a minimum width, so pack 4 gives "04" while a pack 100 would give "100"
    // and not be cut.
    word = "font", digits = 2;
  } else if (aCategory == VX_PACKS_IMAGES) {
    word = "image", digits = 2;
  } else if (aCategory == VX_PACKS_MASKS) {
    word = "mask", digits = 2;
  } else if (aCategory == VX_PACKS_HELP || aCategory == VX_PACKS_LANG || aCategory == VX_PACKS_TUVORANS) {
    // Here the key itself is the stem, so changing the text of one of these three constants also
    // changes the file name that is looked for. The width stays 0, and the name consists of just
    // the key, the version and ".lib".
    word = aCategory;
  } else if (aCategory == VX_PACKS_INSTRUMENTS) {
    // Both extensions are replaced, since neither file of an instrument pack is a .lib file. Their
    // order is what gives the file index its meaning: 0 is the directory file and 1 the data file.
    // Swapping them would hand callers the wrong file under a valid name.
    word = "inst", digits = 3, extensions[0] = ".tid", extensions[1] = ".til";
  } else if (aCategory == VX_PACKS_FRAGMENTS) {
    // The same layout as for instruments, with three digits so that the 269 packs sort by number
    // when sorted by name. Pack 12 gives "frag012_1.tfd" for index 0 and "frag012_1.tfl" for index
    // 1.
    word = "frag", digits = 3, extensions[0] = ".tfd", extensions[1] = ".tfl";
  } else {
    // Without this exit an unknown key would go on with an empty stem and give a plausible-looking
    // name such as "_1.lib".
    return {};
  }
  // Catches an entry that claims two files while its category has only one, for instance an
  // instrument entry passed with the fonts key and index 1. The count check at the top lets that
  // through, as it looks at the entry and not at the category.
  if (extensions[aFileIndex].empty()) {
    return {};
  }
  // The stem may be a view of the caller's category text, so it is copied into an owned string
  // before anything is appended. The result no longer depends on the lifetime of aCategory.
  std::string name(word);
  if (digits > 0) {
    // Room enough for any 32-bit int with its sign and the terminating zero, which takes at most
    // 12 characters.
    char number[16];
    // The asterisk takes the minimum width from the argument list, so digits must come before the
    // pack number, and both must be int. The 0 flag pads with zeros: width 3 and pack 7 give
    // "007", width 2 and pack 7 give "07".
    std::snprintf(number, sizeof number, "%0*d", digits, aEntry.mPack);
    name += number;
  }
  // The underscore is added for every category, with or without a number before it, as in
  // "help_1.lib" and "mask03_1.lib".
  name += '_';
  // The version is written without padding, unlike the pack number, so a version 10 would appear
  // as "_10".
  name += std::to_string(version);
  // The extension already contains its dot, so none is added here. The check above has made sure
  // that it is not empty.
  name += extensions[aFileIndex];
  return name;
}
