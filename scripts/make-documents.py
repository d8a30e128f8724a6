#!/usr/bin/python3
"""Regenerates the demo template, the name list and the test fixtures.

Run by hand from anywhere:  /usr/bin/python3 scripts/make-documents.py [--check]
With --linked BASE_URL OUTDIR it makes only the templates full of external links (see
linked_documents.py), with the standard library alone; the tests run it so.
Needs Debian's python3-docx (hence /usr/bin/python3) and soffice for the .doc files, and
python3-uno for password.doc, which is made only when it is missing: its encryption salt is
random, so a new one would differ in every byte. password.docx is not made here (see
tests/fixtures/README.md).
--check also converts every document to PDF and prints what pdftotext reads from it.
"""

import datetime
import hashlib
import heapq
import io
import math
import time
from os import getpid as os_getpid
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib
from pathlib import Path

if __name__ == "__main__" and sys.argv[1:2] == ["--linked"]:
    sys.path.insert(0, str(Path(__file__).resolve().parent))
    from linked_documents import main as make_linked
    sys.exit(make_linked(sys.argv[2:]))

import docx
from docx.enum.table import WD_TABLE_ALIGNMENT, WD_ALIGN_VERTICAL, WD_ROW_HEIGHT_RULE
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.oxml import OxmlElement, parse_xml
from docx.oxml.ns import qn
from docx.shared import Mm, Pt

ROOT = Path(__file__).resolve().parent.parent
EXAMPLES = ROOT / "examples"
FIXTURES = ROOT / "tests" / "fixtures"

FIXED_TIME = datetime.datetime(2026, 1, 1, 0, 0, 0)
ZIP_TIME = (2026, 1, 1, 0, 0, 0)

CJK_FONT = "WenQuanYi Micro Hei"
LATIN_FONT = "Arial"  # present on Windows; fontconfig substitutes it on Linux


# ---------------------------------------------------------------- helpers

def new_document(title):
    doc = docx.Document()
    props = doc.core_properties
    props.author = "BatchPrint"
    props.last_modified_by = "BatchPrint"
    props.title = title
    props.created = FIXED_TIME
    props.modified = FIXED_TIME
    props.revision = 1
    # The stock template carries a preview image of itself; ours would be wrong.
    settings = doc.settings.element
    for el in settings.findall(qn("w:savePreviewPicture")):
        settings.remove(el)
    package = doc.part.package
    for rid, rel in list(package.rels.items()):
        if rel.reltype.endswith("/thumbnail"):
            del package.rels[rid]
    section = doc.sections[0]
    section.page_width = Mm(210)
    section.page_height = Mm(297)
    for side in ("left_margin", "right_margin", "top_margin", "bottom_margin"):
        setattr(section, side, Mm(25))
    return doc


def save_deterministic(doc, path):
    """python-docx stamps every ZIP entry with the current time; rewrite with a fixed one."""
    raw = io.BytesIO()
    doc.save(raw)
    raw.seek(0)
    out = io.BytesIO()
    with zipfile.ZipFile(raw) as src, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as dst:
        for info in src.infolist():
            fixed = zipfile.ZipInfo(info.filename, date_time=ZIP_TIME)
            fixed.compress_type = zipfile.ZIP_DEFLATED
            fixed.external_attr = 0o644 << 16
            dst.writestr(fixed, src.read(info.filename))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(out.getvalue())


def set_cjk_defaults(doc, size_pt):
    """Explicit font names in docDefaults; theme fonts there would win over them in Word."""
    defaults = doc.styles.element.find(qn("w:docDefaults"))
    rpr = defaults.find(qn("w:rPrDefault")).find(qn("w:rPr"))
    fonts = rpr.find(qn("w:rFonts"))
    for attr in list(fonts.attrib):
        del fonts.attrib[attr]
    fonts.set(qn("w:ascii"), LATIN_FONT)
    fonts.set(qn("w:hAnsi"), LATIN_FONT)
    fonts.set(qn("w:cs"), LATIN_FONT)
    fonts.set(qn("w:eastAsia"), CJK_FONT)
    rpr.find(qn("w:sz")).set(qn("w:val"), str(size_pt * 2))
    rpr.find(qn("w:szCs")).set(qn("w:val"), str(size_pt * 2))
    rpr.find(qn("w:lang")).set(qn("w:eastAsia"), "zh-CN")
    lang = doc.settings.element.find(qn("w:themeFontLang"))
    if lang is not None:
        lang.set(qn("w:eastAsia"), "zh-CN")


def set_widths(table, widths):
    """Writer lays tables out from the grid, Word from the cells: set both."""
    table.autofit = False
    for col, width in zip(table._tbl.tblGrid.findall(qn("w:gridCol")), widths):
        col.set(qn("w:w"), str(width.twips))
    for row in table.rows:
        for tc, width in zip(row._tr.tc_lst, widths):
            tc.get_or_add_tcPr().width = width


def fill(table, texts):
    for r, row in enumerate(texts):
        for c, text in enumerate(row):
            table.cell(r, c).text = text


# ---------------------------------------------------------------- examples

def make_certificate(path):
    doc = new_document("荣誉证书")
    set_cjk_defaults(doc, 16)

    title = doc.add_paragraph()
    title.alignment = WD_ALIGN_PARAGRAPH.CENTER
    title.paragraph_format.space_before = Pt(60)
    title.paragraph_format.space_after = Pt(36)
    run = title.add_run("荣誉证书")
    run.font.size = Pt(40)
    run.font.bold = True

    rows = [("姓名", ""), ("奖项", "优秀员工"), ("日期", "2026年12月")]
    table = doc.add_table(rows=3, cols=2)
    table.style = doc.styles["Table Grid"]
    table.alignment = WD_TABLE_ALIGNMENT.CENTER
    set_widths(table, (Mm(35), Mm(85)))
    for r, (label, value) in enumerate(rows):
        row = table.rows[r]
        row.height = Mm(14)
        for c, text in enumerate((label, value)):
            cell = row.cells[c]
            cell.vertical_alignment = WD_ALIGN_VERTICAL.CENTER
            # Cell 1,2 keeps its single empty paragraph: the name goes there.
            if text:
                cell.paragraphs[0].add_run(text)
            if c == 0:
                cell.paragraphs[0].alignment = WD_ALIGN_PARAGRAPH.CENTER

    closing = doc.add_paragraph()
    closing.paragraph_format.space_before = Pt(36)
    closing.alignment = WD_ALIGN_PARAGRAPH.CENTER
    closing.add_run("特发此证，以资鼓励。")
    save_deterministic(doc, path)


NAMES = "张三\n李四\n\n  王小明 \n赵丽\n陈一鸣\n"
# The same people with their awards and dates, as Excel saves a sheet "另存为 CSV（逗号分隔）":
# a header row, CRLF, and an award holding a comma, so quoted.
AWARDS = ("姓名,奖项,日期\r\n张三,优秀员工,2026年12月\r\n李四,\"技术创新奖,一等\",2026年12月\r\n"
          "王小明,优秀新人,2026年12月\r\n赵丽,优秀员工,2026年11月\r\n陈一鸣,最佳团队,2026年11月\r\n")



def png_bytes(width, height, palette, rows):
    """A palette PNG, written with the standard library alone; 150 pixels per inch."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    pixels_per_metre = round(150 / 0.0254)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", b"".join(bytes(colour) for colour in palette))
            + chunk(b"pHYs", struct.pack(">IIB", pixels_per_metre, pixels_per_metre, 1))
            + chunk(b"IDAT", zlib.compress(b"".join(b"\0" + bytes(row) for row in rows), 9))
            + chunk(b"IEND", b""))


CREAM, RED, GOLD, PALE_GOLD = 0, 1, 2, 3
BORDER_PALETTE = [(255, 251, 240), (168, 30, 36), (196, 150, 60), (232, 208, 150)]
# One 回 of the fret band, a cell a character; the last row and column set it off from the next.
FRET = ["#######.",
        "#.....#.",
        "#.###.#.",
        "#.#.#.#.",
        "#.###.#.",
        "#.....#.",
        "#######.",
        "........"]


def certificate_border_png():
    """An A4 page at 150 pixels per inch: cream, a red frame, a band of 回 fret between gold lines,
    and a square in each corner."""
    width, height = 1240, 1754
    mm = 150 / 25.4
    rows = [bytearray([CREAM]) * width for _ in range(height)]

    def box(left, top, right, bottom, colour):
        for y in range(max(top, 0), min(bottom, height)):
            rows[y][left:right] = bytes([colour]) * (right - left)

    def frame(inset_mm, thickness_mm, colour):
        a, t = round(inset_mm * mm), max(round(thickness_mm * mm), 1)
        box(a, a, width - a, a + t, colour)
        box(a, height - a - t, width - a, height - a, colour)
        box(a, a, a + t, height - a, colour)
        box(width - a - t, a, width - a, height - a, colour)

    frame(10, 5, RED)
    frame(16.5, 0.8, GOLD)
    cell = 3  # pixels per character of FRET
    tile = cell * len(FRET)
    band = round(19 * mm)
    corner = tile * 2
    # Whole 回 only, centred between the corner squares of each side.
    for length, draw in ((width, "across"), (height, "down")):
        span = length - 2 * (band + corner)
        count = span // tile
        start = band + corner + (span - count * tile) // 2
        for i in range(count):
            for r, line in enumerate(FRET):
                for c, mark in enumerate(line):
                    if mark != "#":
                        continue
                    along, across = start + i * tile + c * cell, r * cell
                    if draw == "across":
                        for y0 in (band + across, height - band - tile + across):
                            box(along, y0, along + cell, y0 + cell, PALE_GOLD)
                    else:
                        for x0 in (band + across, width - band - tile + across):
                            box(x0, along, x0 + cell, along + cell, PALE_GOLD)
    inner = band + tile + round(2 * mm)
    box(inner, inner, width - inner, inner + 2, GOLD)
    box(inner, height - inner - 2, width - inner, height - inner, GOLD)
    box(inner, inner, inner + 2, height - inner, GOLD)
    box(width - inner - 2, inner, width - inner, height - inner, GOLD)
    for x in (band, width - band - corner):
        for y in (band, height - band - corner):
            box(x, y, x + corner, y + corner, GOLD)
            box(x + cell * 2, y + cell * 2, x + corner - cell * 2, y + corner - cell * 2, RED)
            box(x + cell * 5, y + cell * 5, x + corner - cell * 5, y + corner - cell * 5, GOLD)
    return png_bytes(width, height, BORDER_PALETTE, rows)


def page_background_run_xml(rid, number):
    """A run holding a picture anchored to the page's top-left corner, as large as the page and
    behind the text."""
    wp = 'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"'
    a = 'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"'
    pic = 'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"'
    r = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
    cx, cy = Mm(210).emu, Mm(297).emu
    return (f'<w:r {W_NS} {wp} {a} {pic} {r}><w:drawing><wp:anchor distT="0" distB="0" distL="0" distR="0" '
            'simplePos="0" relativeHeight="0" behindDoc="1" locked="1" layoutInCell="1" allowOverlap="1">'
            '<wp:simplePos x="0" y="0"/>'
            '<wp:positionH relativeFrom="page"><wp:posOffset>0</wp:posOffset></wp:positionH>'
            '<wp:positionV relativeFrom="page"><wp:posOffset>0</wp:posOffset></wp:positionV>'
            f'<wp:extent cx="{cx}" cy="{cy}"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>'
            f'<wp:docPr id="{number}" name="边框"/>'
            '<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect="1"/></wp:cNvGraphicFramePr>'
            '<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">'
            f'<pic:pic><pic:nvPicPr><pic:cNvPr id="{number}" name="border.png"/><pic:cNvPicPr/></pic:nvPicPr>'
            f'<pic:blipFill><a:blip r:embed="{rid}"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>'
            f'<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="{cx}" cy="{cy}"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>'
            '</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>')


def make_placeholder_certificate(path):
    """The certificate without a table: a border picture behind the page, the name in a text box
    as {{姓名}}, the year and the award in the body's sentence, filled from a list's named columns."""
    doc = new_document("荣誉证书")
    set_cjk_defaults(doc, 16)
    section = doc.sections[0]
    section.left_margin = section.right_margin = Mm(38)
    section.top_margin, section.bottom_margin = Mm(40), Mm(38)

    title = doc.add_paragraph()
    title.alignment = WD_ALIGN_PARAGRAPH.CENTER
    title.paragraph_format.space_before = Pt(70)
    title.paragraph_format.space_after = Pt(48)
    rid, _ = doc.part.get_or_add_image(io.BytesIO(certificate_border_png()))
    title._p.append(parse_xml(page_background_run_xml(rid, 1)))
    run = title.add_run("荣誉证书")
    run.font.size = Pt(44)
    run.font.bold = True
    run.font.color.rgb = docx.shared.RGBColor(0xA8, 0x1E, 0x24)

    name_style = '<w:b/><w:bCs/><w:u w:val="single"/><w:sz w:val="56"/><w:szCs w:val="56"/>'
    name_box = '<w:p><w:pPr><w:jc w:val="center"/></w:pPr>' + run_xml("{{姓名}}", name_style) + "</w:p>"
    holder = doc.add_paragraph()
    replace_paragraph(holder, paragraph_xml(drawing_text_box_run_xml(
        name_box, 2, None, size_mm=(110, 20), outlined=False, wrap="<wp:wrapTopAndBottom/>")))

    bold = "<w:b/><w:bCs/>"
    sentence = doc.add_paragraph()
    replace_paragraph(sentence, f'<w:p {W_NS}><w:pPr><w:spacing w:before="960" w:line="480" w:lineRule="auto"/>'
                                '<w:ind w:firstLineChars="200" w:firstLine="640"/><w:jc w:val="both"/></w:pPr>'
                      + run_xml("在") + run_xml("{{年度}}", bold) + run_xml("年度的工作中表现突出，成绩显著，荣获“")
                      + run_xml("{{奖项}}", bold) + run_xml("”称号。特发此证，以资鼓励。") + "</w:p>")
    for text, before in (("岚舟示例公司", 110), ("二〇二六年一月", 6)):
        signed = doc.add_paragraph()
        signed.alignment = WD_ALIGN_PARAGRAPH.RIGHT
        signed.paragraph_format.space_before = Pt(before)
        signed.add_run(text)
    save_deterministic(doc, path)


# The list for it, saved by Excel as "CSV UTF-8（逗号分隔）": a byte-order mark, a header row, CRLF.
PLACEHOLDER_AWARDS = ("\ufeff姓名,奖项,年度\r\n张三,优秀员工,2025\r\n李四,技术创新能手,2025\r\n"
                      "欧阳晓雯,优秀新人,2025\r\n陈一鸣,最佳团队贡献奖,2025\r\n")

# ---------------------------------------------------------------- badge photos

def zigzag_order():
    """The positions (row * 8 + column) of an 8 x 8 block in JPEG's zigzag order."""
    order = []
    for s in range(15):
        diagonal = [(r, s - r) for r in range(8) if 0 <= s - r < 8]
        order += [r * 8 + c for r, c in (diagonal if s % 2 else reversed(diagonal))]
    return order


ZIGZAG = zigzag_order()
# JPEG's example tables (ITU T.81, K.1), halved: quality about 75.
LUMA_QUANT = [max(1, (q + 1) // 2) for q in (
    16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
    14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99)]
CHROMA_QUANT = [max(1, (q + 1) // 2) for q in (
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99,
    47, 66, 99, 99, 99, 99, 99, 99) + (99,) * 32]
DCT = [[(math.sqrt(0.125) if u == 0 else 0.5) * math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)]
       for u in range(8)]


def quantized(block, quant):
    """The 64 level-shifted samples' DCT, divided by quant, in zigzag order."""
    rows = [[sum(m * s for m, s in zip(DCT[u], block[r * 8:r * 8 + 8])) for u in range(8)] for r in range(8)]
    out = [0.0] * 64
    for u in range(8):
        column = [rows[r][u] for r in range(8)]
        for v in range(8):
            out[v * 8 + u] = sum(m * s for m, s in zip(DCT[v], column))
    return [round(out[i] / quant[i]) for i in ZIGZAG]


def huffman_table(counts):
    """Code lengths for the symbols counted, at most 16 bits and never all ones (T.81, K.2):
    the BITS list (index 1-16) and the symbols in code order."""
    symbols = sorted(counts)
    # A reserved symbol of the least weight takes the all-ones code and is dropped afterwards.
    heap = [(counts[s], s, [s]) for s in symbols] + [(0, 256, [256])]
    heapq.heapify(heap)
    length = dict.fromkeys(symbols + [256], 0)
    while len(heap) > 1:
        w1, k1, m1 = heapq.heappop(heap)
        w2, k2, m2 = heapq.heappop(heap)
        for s in m1 + m2:
            length[s] += 1
        heapq.heappush(heap, (w1 + w2, min(k1, k2), m1 + m2))
    bits = [0] * 33
    for s, n in length.items():
        bits[n] += 1
    for i in range(32, 16, -1):
        while bits[i]:
            j = i - 2
            while not bits[j]:
                j -= 1
            bits[i] -= 2
            bits[i - 1] += 1
            bits[j + 1] += 2
            bits[j] -= 1
    longest = max(i for i in range(17) if bits[i])
    bits[longest] -= 1
    return bits[:17], sorted(symbols, key=lambda s: (length[s], s))


def huffman_codes(bits, values):
    codes, code, k = {}, 0, 0
    for n in range(1, 17):
        for _ in range(bits[n]):
            codes[values[k]] = format(code, f"0{n}b")
            code += 1
            k += 1
        code <<= 1
    return codes


def jpeg_bytes(width, height, palette, rows, orientation=1):
    """A baseline JPEG (4:2:0) of palette pixels, with Huffman tables fitted to it and an EXIF
    orientation tag; the standard library alone. Blocks repeat in drawn pictures: each is
    transformed once."""
    if width % 16 or height % 16:
        raise ValueError("the picture's sides must be multiples of 16")
    luma = [0.299 * r + 0.587 * g + 0.114 * b - 128 for r, g, b in palette]
    blue = [-0.168736 * r - 0.331264 * g + 0.5 * b for r, g, b in palette]
    red = [0.5 * r - 0.418688 * g - 0.081312 * b for r, g, b in palette]
    luma_blocks, chroma_blocks = {}, {}
    units = []  # per block: (table 0 luma or 1 chroma, component, DC, AC symbols with their bits)

    def coded(coefficients):
        ac, run = [], 0
        for value in coefficients[1:]:
            if value == 0:
                run += 1
                continue
            while run > 15:
                ac.append((0xF0, ""))
                run -= 16
            size = abs(value).bit_length()
            ac.append(((run << 4) | size, format(value if value > 0 else value + (1 << size) - 1, f"0{size}b")))
            run = 0
        if run:
            ac.append((0x00, ""))
        return coefficients[0], ac

    for top in range(0, height, 16):
        band = rows[top:top + 16]
        for left in range(0, width, 16):
            lines = [line[left:left + 16] for line in band]
            for y in (0, 8):
                for x in (0, 8):
                    key = b"".join(line[x:x + 8] for line in lines[y:y + 8])
                    if key not in luma_blocks:
                        luma_blocks[key] = coded(quantized([luma[p] for p in key], LUMA_QUANT))
                    units.append((0, 0) + luma_blocks[key])
            key = b"".join(lines)
            if key not in chroma_blocks:
                pair = []
                for plane in (blue, red):
                    block = [sum(plane[lines[2 * y + dy][2 * x + dx]] for dy in (0, 1) for dx in (0, 1)) / 4
                             for y in range(8) for x in range(8)]
                    pair.append(coded(quantized(block, CHROMA_QUANT)))
                chroma_blocks[key] = pair
            units += [(1, 1) + chroma_blocks[key][0], (1, 2) + chroma_blocks[key][1]]

    # The DC differences, per component, and how often each symbol occurs in either table.
    previous = [0, 0, 0]
    dc_counts, ac_counts = ({}, {}), ({}, {})
    coded_units = []
    for table, component, dc, ac in units:
        diff, previous[component] = dc - previous[component], dc
        size = abs(diff).bit_length()
        extra = format(diff if diff >= 0 else diff + (1 << size) - 1, f"0{size}b") if size else ""
        dc_counts[table][size] = dc_counts[table].get(size, 0) + 1
        for symbol, _ in ac:
            ac_counts[table][symbol] = ac_counts[table].get(symbol, 0) + 1
        coded_units.append((table, size, extra, ac))
    tables = [huffman_table(counts) for counts in (dc_counts[0], ac_counts[0], dc_counts[1], ac_counts[1])]
    dc_codes = (huffman_codes(*tables[0]), huffman_codes(*tables[2]))
    ac_codes = (huffman_codes(*tables[1]), huffman_codes(*tables[3]))
    bits = []
    for table, size, extra, ac in coded_units:
        bits.append(dc_codes[table][size] + extra)
        codes = ac_codes[table]
        bits += [codes[symbol] + value for symbol, value in ac]
    stream = "".join(bits)
    stream += "1" * (-len(stream) % 8)
    data = int(stream, 2).to_bytes(len(stream) // 8, "big").replace(b"\xff", b"\xff\x00")

    def segment(marker, body):
        return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body

    tiff = (b"MM\x00\x2a" + struct.pack(">I", 8) + struct.pack(">H", 1)
            + struct.pack(">HHIHH", 0x0112, 3, 1, orientation, 0) + struct.pack(">I", 0))
    huffman = b"".join(bytes([kind]) + bytes(counts[1:17]) + bytes(values)
                       for kind, (counts, values) in zip((0x00, 0x10, 0x01, 0x11), tables))
    return (b"\xff\xd8"
            + segment(0xE1, b"Exif\x00\x00" + tiff)
            + segment(0xDB, b"\x00" + bytes(LUMA_QUANT[i] for i in ZIGZAG)
                      + b"\x01" + bytes(CHROMA_QUANT[i] for i in ZIGZAG))
            + segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + bytes((1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1)))
            + segment(0xC4, huffman)
            + segment(0xDA, bytes((3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0)))
            + data + b"\xff\xd9")


BACKGROUND, SHIRT, COLLAR, SKIN, SHADE, HAIR, EYE, MOUTH, GROUND = range(9)


def portrait_shapes(look):
    """A made-up head and shoulders on a 300 x 400 design, back to front: (kind, colour, box,
    clip), kind "ellipse", "ring" or "rect", box and clip (left, top, right, bottom)."""
    whole = (0, 0, 300, 400)
    shapes = []
    if look.get("horizon"):
        shapes.append(("rect", GROUND, (0, look["horizon"], 300, 400), whole))
    if look["hair"] == "long":
        shapes.append(("ellipse", HAIR, (78, 70, 222, 330), whole))
    else:
        # Hair at the temples, showing either side of the head.
        shapes.append(("ellipse", HAIR, (94, 82, 206, 260), (0, 0, 300, 185)))
    shapes += [
        ("ellipse", SHIRT, (20, 300, 280, 520), whole),
        ("ellipse", COLLAR, (120, 290, 180, 360), whole),
        ("rect", SHADE, (128, 230, 172, 310), whole),
        ("ellipse", SHADE, (128, 290, 172, 330), whole),
        ("ellipse", SKIN, (89, 170, 113, 215), whole),
        ("ellipse", SKIN, (187, 170, 211, 215), whole),
        ("ellipse", SKIN, (98, 95, 202, 270), whole),
    ]
    # The hair's crown, over the top of the head down to the fringe.
    fringe = {"short": 132, "swept": 140, "long": 128}[look["hair"]]
    shapes.append(("ellipse", HAIR, (92, 78, 208, 250), (0, 0, 300, fringe)))
    if look["hair"] == "swept":
        # Hair swept to one side falls lower over the forehead there.
        side = (92, 78, 170, 250) if look.get("sweep") != "right" else (130, 78, 208, 250)
        shapes.append(("ellipse", HAIR, side, (0, 0, 300, fringe + 14)))
    for x in (128, 172):
        shapes.append(("ellipse", EYE, (x - 6, 175, x + 6, 186), whole))
        shapes.append(("rect", HAIR, (x - 13, 160, x + 13, 164), whole))
    shapes.append(("ellipse", MOUTH, (135, 222, 165, 234), (0, 228, 300, 400)))
    if look.get("glasses"):
        for x in (128, 172):
            shapes.append(("ring", EYE, (x - 19, 164, x + 19, 198), whole))
        shapes.append(("rect", EYE, (147, 178, 153, 181), whole))
    return shapes


def draw_portrait(look, width, height, sideways=False):
    """The portrait's palette rows, width x height upright; sideways stores it turned a quarter
    left, as a phone held on its side does, for an EXIF orientation of 6 to turn back."""
    scale = width / 300
    across, down = (height, width) if sideways else (width, height)
    rows = [bytearray([BACKGROUND]) * across for _ in range(down)]

    def stored(box):
        left, top, right, bottom = (v * scale for v in box)
        # Upright (x, y) is stored at (y, width - x).
        return (top, width - right, bottom, width - left) if sideways else (left, top, right, bottom)

    def span(y, x0, x1, colour, clip):
        x0, x1 = max(x0, round(clip[0]), 0), min(x1, round(clip[2]), across)
        if x1 > x0:
            rows[y][x0:x1] = bytes([colour]) * (x1 - x0)

    for kind, colour, box, clip in portrait_shapes(look):
        left, top, right, bottom = stored(box)
        clip = stored(clip)
        y_from, y_to = max(round(max(top, clip[1])), 0), min(round(min(bottom, clip[3])), down)
        if kind == "rect":
            for y in range(y_from, y_to):
                span(y, round(left), round(right), colour, clip)
            continue
        cx, cy, rx, ry = (left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2
        for y in range(y_from, y_to):
            dy = (y + 0.5 - cy) / ry
            if abs(dy) >= 1:
                continue
            half = rx * math.sqrt(1 - dy * dy)
            if kind == "ellipse":
                span(y, round(cx - half), round(cx + half), colour, clip)
                continue
            # A ring: the ellipse less one a line's width inside it.
            line = 3 * scale
            inner_dy = (y + 0.5 - cy) / (ry - line)
            inner = (rx - line) * math.sqrt(1 - inner_dy * inner_dy) if abs(inner_dy) < 1 else 0
            if inner:
                span(y, round(cx - half), round(cx - inner), colour, clip)
                span(y, round(cx + inner), round(cx + half), colour, clip)
            else:
                span(y, round(cx - half), round(cx + half), colour, clip)
    return rows


def portrait_palette(look):
    skin = look["skin"]
    return [look["background"], look["shirt"], look["collar"], skin,
            tuple(round(c * 0.88) for c in skin), look["hair_colour"],
            (40, 30, 30), (176, 70, 70), look.get("ground", (0, 0, 0))]


# The badge's people: 姓名, 部门, 工号, photo file and how the photo looks. 王小明's is
# a phone's: 4032 x 3024 pixels stored on its side, with an EXIF orientation of 6.
BADGE_PEOPLE = [
    ("张三", "技术部", "LZ2026001", "张三.png",
     {"background": (200, 222, 240), "shirt": (38, 52, 92), "collar": (245, 245, 245), "skin": (240, 206, 176),
      "hair": "short", "hair_colour": (30, 28, 30)}),
    ("李四", "市场部", "LZ2026002", "李四.png",
     {"background": (222, 222, 218), "shirt": (46, 96, 70), "collar": (236, 232, 220), "skin": (226, 188, 152),
      "hair": "swept", "hair_colour": (88, 58, 38)}),
    ("欧阳晓雯", "人力资源部", "LZ2026003", "欧阳晓雯.png",
     {"background": (246, 214, 200), "shirt": (128, 36, 56), "collar": (250, 240, 236), "skin": (246, 216, 190),
      "hair": "long", "hair_colour": (60, 36, 28)}),
    ("陈一鸣", "财务部", "LZ2026004", "陈一鸣.png",
     {"background": (210, 232, 212), "shirt": (96, 100, 108), "collar": (250, 250, 250), "skin": (232, 196, 160),
      "hair": "swept", "sweep": "right", "hair_colour": (44, 44, 48), "glasses": True}),
    ("王小明", "研发中心", "LZ2026005", "王小明.jpg",
     {"background": (150, 196, 234), "shirt": (200, 120, 40), "collar": (246, 240, 228), "skin": (236, 200, 168),
      "hair": "short", "hair_colour": (24, 22, 24), "horizon": 330, "ground": (96, 150, 80)}),
]
# Saved by Excel as "CSV UTF-8（逗号分隔）": a byte-order mark, a header row, CRLF; photos by
# names relative to the list's folder.
BADGES = "\ufeff姓名,照片,部门,工号\r\n" + "".join(
    f"{name},photos/{photo},{unit},{number}\r\n" for name, unit, number, photo, _ in BADGE_PEOPLE)


def make_badge_photos(folder):
    folder.mkdir(parents=True, exist_ok=True)
    for _, _, _, photo, look in BADGE_PEOPLE:
        palette = portrait_palette(look)
        if photo.endswith(".jpg"):
            data = jpeg_bytes(4032, 3024, palette, draw_portrait(look, 3024, 4032, sideways=True), orientation=6)
        else:
            data = png_bytes(300, 400, palette, draw_portrait(look, 300, 400))
        (folder / photo).write_bytes(data)


def cell_bottom_border(cell):
    """A line under the cell, where a badge's value is written on."""
    cell._tc.get_or_add_tcPr().append(parse_xml(
        f'<w:tcBorders {W_NS}><w:bottom w:val="single" w:sz="4" w:space="0" w:color="7F7F7F"/></w:tcBorders>'))


def make_badge(path):
    """A staff badge, one to a card-sized page (54 x 86 mm). The first table's row 1 is one cell
    across both columns, of exact height, for the photo; rows 2-4 hold 姓名, 部门 and 工号 in
    column 1 and their values in column 2."""
    doc = new_document("工作证")
    set_cjk_defaults(doc, 9)
    section = doc.sections[0]
    section.page_width, section.page_height = Mm(54), Mm(86)
    for side in ("left_margin", "right_margin", "top_margin", "bottom_margin"):
        setattr(section, side, Mm(4))
    navy = docx.shared.RGBColor(0x1F, 0x3A, 0x68)
    grey = docx.shared.RGBColor(0x7F, 0x7F, 0x7F)

    title = doc.add_paragraph()
    title.alignment = WD_ALIGN_PARAGRAPH.CENTER
    title.paragraph_format.space_after = Pt(0)
    run = title.add_run("工作证")
    run.font.size = Pt(18)
    run.font.bold = True
    run.font.color.rgb = navy
    company = doc.add_paragraph()
    company.alignment = WD_ALIGN_PARAGRAPH.CENTER
    company.paragraph_format.space_after = Pt(4)
    company.add_run("岚舟示例公司").font.color.rgb = navy

    table = doc.add_table(rows=4, cols=2)
    table.alignment = WD_TABLE_ALIGNMENT.CENTER
    set_widths(table, (Mm(13), Mm(33)))
    for r, row in enumerate(table.rows):
        row.height = Mm(36 if r == 0 else 7)
        # Exact: a long 部门 or a tall photo must not push the badge onto a second page.
        row.height_rule = WD_ROW_HEIGHT_RULE.EXACTLY
    photo = table.cell(0, 0).merge(table.cell(0, 1))
    photo.vertical_alignment = WD_ALIGN_VERTICAL.CENTER
    photo.paragraphs[0].alignment = WD_ALIGN_PARAGRAPH.CENTER
    for cell in table._cells:
        # The default space after a paragraph would lift the texts off the lines they stand on.
        cell.paragraphs[0].paragraph_format.space_after = Pt(0)
    hint = photo.paragraphs[0].add_run("照片")
    hint.font.size = Pt(8)
    hint.font.color.rgb = grey
    for r, label in enumerate(("姓名", "部门", "工号"), start=1):
        label_cell, value_cell = table.cell(r, 0), table.cell(r, 1)
        cell_bottom_border(value_cell)
        for cell in (label_cell, value_cell):
            cell.vertical_alignment = WD_ALIGN_VERTICAL.BOTTOM
        label_cell.paragraphs[0].alignment = WD_ALIGN_PARAGRAPH.DISTRIBUTE
        label_cell.paragraphs[0].add_run(label).font.bold = True
        value_cell.paragraphs[0].alignment = WD_ALIGN_PARAGRAPH.CENTER

    closing = doc.add_paragraph()
    closing.alignment = WD_ALIGN_PARAGRAPH.CENTER
    closing.paragraph_format.space_before = Pt(4)
    note = closing.add_run("凭证出入　妥善保管")
    note.font.size = Pt(6.5)
    note.font.color.rgb = grey
    save_deterministic(doc, path)


# ---------------------------------------------------------------- fixtures

def make_table(path):
    doc = new_document("Two tables")
    doc.add_paragraph("A paragraph before the first table.")
    first = doc.add_table(rows=3, cols=3)
    first.style = doc.styles["Table Grid"]
    fill(first, [[f"R{r}C{c}" for c in (1, 2, 3)] for r in (1, 2, 3)])
    doc.add_paragraph("A paragraph between the tables.")
    second = doc.add_table(rows=2, cols=2)
    second.style = doc.styles["Table Grid"]
    fill(second, [[f"T2R{r}C{c}" for c in (1, 2)] for r in (1, 2)])
    # Word wants a paragraph after a table that ends the body.
    doc.add_paragraph("A paragraph after the second table.")
    save_deterministic(doc, path)


def make_merged(path):
    """Built on a 4-column grid so row 3 can hold one cell more than the others."""
    doc = new_document("Merged and split cells")
    doc.add_paragraph("One table with merged and split cells.")
    table = doc.add_table(rows=3, cols=4)
    table.style = doc.styles["Table Grid"]
    set_widths(table, (Mm(40), Mm(40), Mm(20), Mm(20)))

    cells = table.cell
    m1 = cells(0, 0).merge(cells(0, 1))
    r1c3 = cells(0, 2).merge(cells(0, 3))
    r2c3 = cells(1, 2).merge(cells(1, 3))
    m1.text = "M1"
    r1c3.text = "R1C3"
    cells(1, 0).text = "R2C1"
    cells(1, 1).text = "R2C2"
    r2c3.text = "R2C3"
    for c, text in enumerate(("R3C1", "R3C2", "R3C3a", "R3C3b")):
        cells(2, c).text = text
    doc.add_paragraph("The end.")
    save_deterministic(doc, path)


def make_nested_first(path):
    doc = new_document("Nested table first")
    doc.add_paragraph("An outer table with a nested table, then a second table.")
    outer = doc.add_table(rows=2, cols=2)
    outer.style = doc.styles["Table Grid"]
    fill(outer, [["OUTER", "OUTER-R1C2"], ["OUTER-R2C1", "OUTER-R2C2"]])
    inner = outer.cell(0, 0).add_table(rows=1, cols=1)
    inner.style = doc.styles["Table Grid"]
    inner.cell(0, 0).text = "INNER"
    doc.add_paragraph("A paragraph between the tables.")
    second = doc.add_table(rows=2, cols=2)
    second.style = doc.styles["Table Grid"]
    fill(second, [["SECOND", "SECOND-R1C2"], ["SECOND-R2C1", "SECOND-R2C2"]])
    doc.add_paragraph("The end.")
    save_deterministic(doc, path)


def make_no_table(path):
    doc = new_document("No table")
    doc.add_paragraph("This document has no table.")
    doc.add_paragraph("It has two paragraphs only.")
    save_deterministic(doc, path)


def junk_bytes(size):
    """Deterministic noise behind a run of NULs.

    Without the leading NULs LibreOffice's type detection takes the noise for plain text
    and opens it; two NULs up front are enough to make it refuse the file.
    """
    out = bytearray(8)
    counter = 0
    while len(out) < size:
        out += hashlib.sha256(b"BatchPrint junk %d" % counter).digest()
        counter += 1
    return bytes(out[:size])


def grid_row_gap(row, before=0, after=0, width=None):
    """Leaves grid columns empty before or after the row's cells (w:gridBefore, w:gridAfter)."""
    tr_pr = row._tr.get_or_add_trPr()
    # The schema's order: gridBefore, gridAfter, wBefore, wAfter, before the other properties.
    for tag, count in (("w:wAfter", after), ("w:wBefore", before), ("w:gridAfter", after), ("w:gridBefore", before)):
        if not count:
            continue
        el = OxmlElement(tag)
        if tag.startswith("w:grid"):
            el.set(qn("w:val"), str(count))
        else:
            el.set(qn("w:w"), str(width.twips * count))
            el.set(qn("w:type"), "dxa")
        tr_pr.insert(0, el)


def make_uneven(path):
    """Rows that start or end short of the table's grid: one framed table, one without borders."""
    doc = new_document("Rows of uneven width")
    doc.add_paragraph("Rows of uneven width.")
    for prefix, style in (("", "Table Grid"), ("T2", None)):
        table = doc.add_table(rows=3, cols=3)
        if style:
            table.style = doc.styles[style]
        set_widths(table, (Mm(30), Mm(30), Mm(30)))
        rows = table.rows
        # Row 1 starts one grid column in, row 3 ends one grid column early.
        first, last = rows[0]._tr, rows[2]._tr
        first.remove(first.tc_lst[0])
        last.remove(last.tc_lst[-1])
        grid_row_gap(rows[0], before=1, width=Mm(30))
        grid_row_gap(rows[2], after=1, width=Mm(30))
        for r, row in enumerate(rows, start=1):
            for c, tc in enumerate(row._tr.tc_lst, start=1):
                docx.table._Cell(tc, table).text = f"{prefix}R{r}C{c}"
        doc.add_paragraph("A paragraph after the table.")
    save_deterministic(doc, path)


def make_vmerge(path):
    """A cell merged down over the row below it."""
    doc = new_document("Vertical merge")
    doc.add_paragraph("One table with a vertically merged cell.")
    table = doc.add_table(rows=3, cols=3)
    table.style = doc.styles["Table Grid"]
    fill(table, [[f"R{r}C{c}" for c in (1, 2, 3)] for r in (1, 2, 3)])
    merged = table.cell(0, 1).merge(table.cell(1, 1))
    merged.text = "MERGED"
    doc.add_paragraph("The end.")
    save_deterministic(doc, path)


W_NS = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
V_NS = 'xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office"'


def comment_on(paragraph, number):
    """Marks the paragraph's text as commented on, as Word does: a range around it, then the mark."""
    p = paragraph._p
    runs = p.findall(qn("w:r"))
    p.insert(p.index(runs[0]), parse_xml(f'<w:commentRangeStart {W_NS} w:id="{number}"/>'))
    p.append(parse_xml(f'<w:commentRangeEnd {W_NS} w:id="{number}"/>'))
    p.append(parse_xml(f'<w:r {W_NS}><w:rPr><w:rStyle w:val="CommentReference"/></w:rPr>'
                       f'<w:commentReference w:id="{number}"/></w:r>'))


def make_reviewed(path, comments=True):
    """A template as colleagues hand it back: comments everywhere, and Track Changes left on."""
    from docx.opc.constants import RELATIONSHIP_TYPE
    from docx.opc.packuri import PackURI
    from docx.opc.part import Part

    doc = new_document("Reviewed")
    first = doc.add_paragraph("A paragraph with a comment.")
    table = doc.add_table(rows=2, cols=2)
    table.style = doc.styles["Table Grid"]
    fill(table, [["R1C1", "R1C2"], ["R2C1", "R2C2"]])
    doc.add_paragraph("The end.")
    doc.settings.element.append(parse_xml(f"<w:trackRevisions {W_NS}/>"))
    if not comments:
        save_deterministic(doc, path)
        return
    comment_on(first, 0)
    comment_on(table.cell(0, 0).paragraphs[0], 1)
    comment_on(table.cell(0, 1).paragraphs[0], 2)
    texts = ["正文里的批注", "表格里的批注", "填写姓名的单元格"]
    comments = f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:comments {W_NS}>' + "".join(
        f'<w:comment w:id="{n}" w:author="审阅人" w:date="2026-01-01T00:00:00Z" w:initials="SY">'
        f'<w:p><w:r><w:t>{text}</w:t></w:r></w:p></w:comment>' for n, text in enumerate(texts)) + "</w:comments>"
    part = Part(PackURI("/word/comments.xml"),
                "application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml",
                comments.encode("utf-8"), doc.part.package)
    doc.part.relate_to(part, RELATIONSHIP_TYPE.COMMENTS)
    save_deterministic(doc, path)


def small_table_xml(prefix, floats_to=None):
    """A 2 x 2 table, its cells named prefix + R1C1 and so on; positioned at the margin's left
    or right when floats_to says so, and then narrow."""
    width = Mm(20 if floats_to else 30).twips
    position = ('<w:tblpPr w:leftFromText="180" w:rightFromText="180" w:vertAnchor="text" '
                f'w:horzAnchor="margin" w:tblpXSpec="{floats_to}" w:tblpY="1"/>') if floats_to else ""
    rows = "".join(
        "<w:tr>" + "".join(
            f'<w:tc><w:tcPr><w:tcW w:w="{width}" w:type="dxa"/></w:tcPr>'
            f"<w:p><w:r><w:t>{prefix}R{r}C{c}</w:t></w:r></w:p></w:tc>" for c in (1, 2)) + "</w:tr>"
        for r in (1, 2))
    return (f'<w:tbl {W_NS}><w:tblPr><w:tblStyle w:val="TableGrid"/>{position}'
            '<w:tblW w:w="0" w:type="auto"/><w:tblLayout w:type="fixed"/></w:tblPr>'
            f'<w:tblGrid><w:gridCol w:w="{width}"/><w:gridCol w:w="{width}"/></w:tblGrid>{rows}</w:tbl>')


def text_box_paragraph_xml(inner, text):
    """A paragraph holding a VML text box (the form older Word versions write) around inner."""
    return (f'<w:p {W_NS} {V_NS}><w:r><w:pict>'
            '<v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" path="m,l,21600r21600,l21600,xe">'
            '<v:stroke joinstyle="miter"/><v:path gradientshapeok="t" o:connecttype="rect"/></v:shapetype>'
            '<v:shape id="TextBox1" type="#_x0000_t202" '
            'style="position:absolute;margin-left:300pt;margin-top:0;width:130pt;height:60pt;z-index:1">'
            f"<v:textbox><w:txbxContent>{inner}<w:p/></w:txbxContent></v:textbox></v:shape></w:pict></w:r>"
            f"<w:r><w:t>{text}</w:t></w:r></w:p>")


def drawing_text_box_run_xml(inner, number, left_mm, size_mm=(45, 12), outlined=True, wrap="<wp:wrapNone/>"):
    """A run holding a DrawingML text box (the form Word writes now) around inner, floating
    beside its paragraph; left_mm None centres it on the page."""
    wp = 'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"'
    a = 'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"'
    wps = 'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"'
    cx, cy = Mm(size_mm[0]).emu, Mm(size_mm[1]).emu
    horizontal = ('<wp:positionH relativeFrom="page"><wp:align>center</wp:align></wp:positionH>' if left_mm is None
                  else f'<wp:positionH relativeFrom="margin"><wp:posOffset>{Mm(left_mm).emu}</wp:posOffset></wp:positionH>')
    line = ('<a:ln w="6350"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln>' if outlined
            else '<a:ln><a:noFill/></a:ln>')
    return (f'<w:r {W_NS} {wp} {a} {wps}><w:drawing><wp:anchor distT="0" distB="0" distL="114300" distR="114300" '
            f'simplePos="0" relativeHeight="{number + 1}" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">'
            '<wp:simplePos x="0" y="0"/>'
            f'{horizontal}'
            '<wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset></wp:positionV>'
            f'<wp:extent cx="{cx}" cy="{cy}"/><wp:effectExtent l="0" t="0" r="0" b="0"/>{wrap}'
            f'<wp:docPr id="{number}" name="Text Box {number}"/><wp:cNvGraphicFramePr/>'
            '<a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">'
            '<wps:wsp><wps:cNvSpPr txBox="1"/><wps:spPr>'
            f'<a:xfrm><a:off x="0" y="0"/><a:ext cx="{cx}" cy="{cy}"/></a:xfrm>'
            f'<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/>{line}</wps:spPr>'
            f'<wps:txbx><w:txbxContent>{inner}</w:txbxContent></wps:txbx>'
            '<wps:bodyPr rot="0" vert="horz" wrap="square" lIns="91440" tIns="45720" rIns="91440" bIns="45720" '
            'anchor="t"><a:noAutofit/></wps:bodyPr></wps:wsp></a:graphicData></a:graphic></wp:anchor>'
            '</w:drawing></w:r>')


def make_floating(path):
    """Positioned tables among normal ones, with tables in a text box and in the header too."""
    doc = new_document("Floating tables")
    header = doc.sections[0].header
    header.is_linked_to_previous = False
    header_table = header.add_table(rows=1, cols=1, width=Mm(60))
    header_table.cell(0, 0).text = "HEADER"
    body = doc.element.body
    parts = [
        '<w:p %s><w:r><w:t>Floating tables.</w:t></w:r></w:p>' % W_NS,
        text_box_paragraph_xml(small_table_xml("BOX"), "A paragraph with a text box."),
        small_table_xml("F1", floats_to="left"),
        '<w:p %s><w:r><w:t>A paragraph between the tables.</w:t></w:r></w:p>' % W_NS,
        small_table_xml("N1"),
        '<w:p %s><w:r><w:t>A floating table right before a table.</w:t></w:r></w:p>' % W_NS,
        small_table_xml("F2", floats_to="right"),
        small_table_xml("N2"),
        '<w:p %s><w:r><w:t>The end.</w:t></w:r></w:p>' % W_NS,
    ]
    section = body[-1]
    for part in parts:
        section.addprevious(parse_xml(part))
    save_deterministic(doc, path)


def run_xml(text, properties=""):
    rpr = f"<w:rPr>{properties}</w:rPr>" if properties else ""
    return f'<w:r>{rpr}<w:t xml:space="preserve">{text}</w:t></w:r>'


def paragraph_xml(*runs):
    return f"<w:p {W_NS}>" + "".join(runs) + "</w:p>"


BOLD_RED_20 = '<w:b/><w:bCs/><w:color w:val="FF0000"/><w:sz w:val="40"/><w:szCs w:val="40"/>'
ITALIC_UNDERLINED = '<w:i/><w:iCs/><w:u w:val="single"/>'
MONO_CJK_BLUE = '<w:rFonts w:eastAsia="WenQuanYi Micro Hei Mono"/><w:color w:val="0000FF"/>'


def replace_paragraph(paragraph, xml):
    paragraph._p.addprevious(parse_xml(xml))
    paragraph._p.getparent().remove(paragraph._p)


def add_footnote(doc, paragraph, text):
    """One footnote, and the separators Word writes before any."""
    from docx.opc.constants import RELATIONSHIP_TYPE
    from docx.opc.packuri import PackURI
    from docx.opc.part import Part

    notes = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:footnotes {W_NS}>'
             '<w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>'
             '<w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/></w:r>'
             '</w:p></w:footnote>'
             '<w:footnote w:id="1"><w:p><w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:footnoteRef/>'
             f'</w:r>{run_xml(" " + text)}</w:p></w:footnote></w:footnotes>')
    part = Part(PackURI("/word/footnotes.xml"),
                "application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml",
                notes.encode("utf-8"), doc.part.package)
    doc.part.relate_to(part, RELATIONSHIP_TYPE.FOOTNOTES)
    paragraph._p.append(parse_xml(f'<w:r {W_NS}><w:rPr><w:vertAlign w:val="superscript"/></w:rPr>'
                                  '<w:footnoteReference w:id="1"/></w:r>'))


def make_placeholders(path):
    """Placeholders wherever Word shows text: body, a table that is not the first, two text boxes
    (one of each form), the first-page and primary headers (the latter with a text box), the
    footer, a footnote, and a second section's header; some of them formatted."""
    from docx.enum.section import WD_SECTION

    doc = new_document("Placeholders")
    set_cjk_defaults(doc, 12)
    body = doc.element.body
    section = body[-1]
    for part in [
        paragraph_xml(run_xml("致 "), run_xml("{{1}}", BOLD_RED_20), run_xml("：兹证明 "), run_xml("{{1}}"),
                      run_xml(" 成绩优异。")),
    ]:
        section.addprevious(parse_xml(part))
    first = doc.add_table(rows=2, cols=2)
    first.style = doc.styles["Table Grid"]
    fill(first, [["科目", "成绩"], ["语文", "优"]])
    doc.add_paragraph("第二个表格：")
    second = doc.add_table(rows=2, cols=2)
    second.style = doc.styles["Table Grid"]
    fill(second, [["姓名", ""], ["日期", "2026年"]])
    replace_paragraph(second.cell(0, 1).paragraphs[0], paragraph_xml(run_xml("{{2}}", ITALIC_UNDERLINED)))
    body_box = doc.add_paragraph()
    replace_paragraph(body_box, text_box_paragraph_xml(paragraph_xml(run_xml("{{姓名}}", MONO_CJK_BLUE)),
                                                       "右边的文本框里是姓名。"))
    replace_paragraph(doc.add_paragraph(), paragraph_xml(
        run_xml("下面的文本框是新式的。"), drawing_text_box_run_xml(paragraph_xml(run_xml("盒 {{2}}")), 20, 110)))
    noted = doc.add_paragraph("这里有一个脚注。")
    add_footnote(doc, noted, "脚注 {{2}}")
    doc.add_page_break()
    doc.add_paragraph("第二页正文。")

    first_section = doc.sections[0]
    first_section.different_first_page_header_footer = True
    replace_paragraph(first_section.first_page_header.paragraphs[0],
                      paragraph_xml(run_xml("首页页眉 "), run_xml("{{首页}}", BOLD_RED_20)))
    replace_paragraph(first_section.header.paragraphs[0],
                      paragraph_xml(run_xml("页眉 {{1}}"),
                                    drawing_text_box_run_xml(paragraph_xml(run_xml("{{页眉框}}")), 21, 110)))
    first_section.footer.paragraphs[0].text = "页脚 {{2}}"

    second_section = doc.add_section(WD_SECTION.NEW_PAGE)
    second_section.different_first_page_header_footer = False
    second_section.header.is_linked_to_previous = False
    second_section.header.paragraphs[0].text = "第二节页眉 {{1}}"
    doc.add_paragraph("第二节正文。")
    save_deterministic(doc, path)


def make_password_doc(source, target, password):
    """Word 97 with a password, saved by LibreOffice through UNO."""
    import uno
    from com.sun.star.beans import PropertyValue

    def prop(name, value):
        p = PropertyValue()
        p.Name, p.Value = name, value
        return p

    work = tempfile.mkdtemp(prefix="make-documents-")
    pipe = "make-documents-%d" % os_getpid()
    office = subprocess.Popen(
        ["soffice", f"-env:UserInstallation={(Path(work) / 'profile').as_uri()}", "--headless", "--norestore",
         f"--accept=pipe,name={pipe};urp;StarOffice.ComponentContext"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(600):
            try:
                context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
                break
            except Exception:
                time.sleep(0.1)
        else:
            sys.exit("soffice did not answer")
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        document = desktop.loadComponentFromURL(source.as_uri(), "_blank", 0, (prop("Hidden", True),))
        document.storeToURL(target.as_uri(), (prop("FilterName", "MS Word 97"), prop("Password", password)))
        document.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass  # the bridge goes down with the office
        office.wait(timeout=60)
    finally:
        if office.poll() is None:
            office.kill()
        shutil.rmtree(work, ignore_errors=True)


def make_unknown_encryption(source, target):
    """password.docx with its encryption's version set to one no reader knows (9.9), as tools
    with encryption of their own write it: the office then asks for no password at all."""
    import struct
    data = bytearray(source.read_bytes())
    size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
    fat = []
    for i in range(struct.unpack_from("<I", data, 0x2C)[0]):
        fat += struct.unpack_from(f"<{size // 4}I", data, (struct.unpack_from("<I", data, 0x4C + 4 * i)[0] + 1) * size)

    def chain(sector):
        while sector < 0xFFFFFFFA:
            yield sector
            sector = fat[sector]

    entries = {}
    for sector in chain(struct.unpack_from("<I", data, 0x30)[0]):
        for at in range((sector + 1) * size, (sector + 2) * size, 128):
            length = struct.unpack_from("<H", data, at + 0x40)[0]
            name = data[at:at + max(length - 2, 0)].decode("utf-16le")
            entries[name] = struct.unpack_from("<I", data, at + 0x74)[0]
    # EncryptionInfo is small: it lies in the mini stream, 64-byte sectors kept in the root's chain.
    root = list(chain(entries["Root Entry"]))
    offset = entries["EncryptionInfo"] * 64
    at = (root[offset // size] + 1) * size + offset % size
    if struct.unpack_from("<HH", data, at) != (4, 4):
        sys.exit(f"{source} does not start its EncryptionInfo with version 4.4")
    struct.pack_into("<HH", data, at, 9, 9)
    target.write_bytes(bytes(data))


# ---------------------------------------------------------------- soffice

def run_soffice(args, workdir):
    profile = Path(workdir) / "profile"
    cmd = ["soffice", f"-env:UserInstallation={profile.as_uri()}", "--headless", "--norestore"] + args
    return subprocess.run(cmd, capture_output=True, text=True, timeout=180)


def convert_to_doc(source, target):
    work = tempfile.mkdtemp(prefix="make-documents-")
    try:
        outdir = Path(work) / "out"
        outdir.mkdir()
        result = run_soffice(["--convert-to", "doc:MS Word 97", "--outdir", str(outdir), str(source)], work)
        produced = outdir / (source.stem + ".doc")
        if not produced.exists():
            sys.exit(f"soffice did not convert {source}:\n{result.stdout}{result.stderr}")
        shutil.copyfile(produced, target)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def check(paths):
    work = tempfile.mkdtemp(prefix="make-documents-check-")
    try:
        outdir = Path(work) / "out"
        outdir.mkdir()
        for path in paths:
            result = run_soffice(["--convert-to", "pdf", "--outdir", str(outdir), str(path)], work)
            pdf = outdir / (path.stem + ".pdf")
            print(f"===== {path.relative_to(ROOT)} ({path.stat().st_size} bytes)")
            if not pdf.exists():
                print("soffice made no PDF:", (result.stdout + result.stderr).strip())
                continue
            text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"],
                                  capture_output=True, text=True).stdout
            print(text.rstrip())
            fonts = subprocess.run(["pdffonts", str(pdf)], capture_output=True, text=True).stdout
            print("--- fonts\n" + fonts.rstrip())
            pdf.unlink()
    finally:
        shutil.rmtree(work, ignore_errors=True)


# ---------------------------------------------------------------- main

def main():
    EXAMPLES.mkdir(parents=True, exist_ok=True)
    FIXTURES.mkdir(parents=True, exist_ok=True)

    make_certificate(EXAMPLES / "certificate.docx")
    (EXAMPLES / "names.txt").write_bytes(NAMES.encode("utf-8"))
    (EXAMPLES / "awards.csv").write_bytes(AWARDS.encode("utf-8"))
    make_placeholder_certificate(EXAMPLES / "certificate-placeholders.docx")
    (EXAMPLES / "awards-placeholders.csv").write_bytes(PLACEHOLDER_AWARDS.encode("utf-8"))
    make_badge(EXAMPLES / "badge.docx")
    (EXAMPLES / "badges.csv").write_bytes(BADGES.encode("utf-8"))
    make_badge_photos(EXAMPLES / "photos")

    make_table(FIXTURES / "table.docx")
    convert_to_doc(FIXTURES / "table.docx", FIXTURES / "table.doc")
    make_merged(FIXTURES / "merged.docx")
    make_nested_first(FIXTURES / "nested-first.docx")
    make_no_table(FIXTURES / "no-table.docx")
    (FIXTURES / "not-a-document.docx").write_bytes(junk_bytes(2048))
    make_uneven(FIXTURES / "uneven.docx")
    make_vmerge(FIXTURES / "vmerge.docx")
    convert_to_doc(FIXTURES / "vmerge.docx", FIXTURES / "vmerge.doc")
    make_floating(FIXTURES / "floating.docx")
    make_placeholders(FIXTURES / "placeholders.docx")
    make_reviewed(FIXTURES / "reviewed.docx")
    make_reviewed(FIXTURES / "tracked.docx", comments=False)
    convert_to_doc(FIXTURES / "reviewed.docx", FIXTURES / "reviewed.doc")
    make_unknown_encryption(FIXTURES / "password.docx", FIXTURES / "encrypted-unknown.docx")
    if not (FIXTURES / "password.doc").exists():
        make_password_doc(FIXTURES / "table.doc", FIXTURES / "password.doc", "BatchPrint")

    if "--check" in sys.argv[1:]:
        check([EXAMPLES / "certificate.docx", EXAMPLES / "certificate-placeholders.docx", EXAMPLES / "badge.docx",
               FIXTURES / "table.docx", FIXTURES / "table.doc",
               FIXTURES / "merged.docx", FIXTURES / "nested-first.docx",
               FIXTURES / "no-table.docx", FIXTURES / "not-a-document.docx",
               FIXTURES / "uneven.docx", FIXTURES / "vmerge.docx", FIXTURES / "vmerge.doc",
               FIXTURES / "floating.docx", FIXTURES / "placeholders.docx",
               FIXTURES / "reviewed.docx", FIXTURES / "reviewed.doc", FIXTURES / "tracked.docx"])


if __name__ == "__main__":
    main()
