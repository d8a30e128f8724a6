"""Templates whose every external link points at one base URL: a .docx and an .odt, each with
one table to print into. Made at test time, so the links can name the test's own server.

Used through make-documents.py:  /usr/bin/python3 scripts/make-documents.py --linked BASE_URL OUTDIR
Needs only Python's standard library.
"""

import sys
import zipfile
from pathlib import Path

ZIP_TIME = (2026, 1, 1, 0, 0, 0)


def write_zip(path, entries, stored_first=None):
    with zipfile.ZipFile(path, "w") as archive:
        for name, data in ([stored_first] if stored_first else []) + entries:
            info = zipfile.ZipInfo(name, ZIP_TIME)
            info.compress_type = zipfile.ZIP_STORED if stored_first and name == stored_first[0] else zipfile.ZIP_DEFLATED
            archive.writestr(info, data)


# ---------------------------------------------------------------- .docx

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
R = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
NS = " ".join([
    W, R,
    'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"',
    'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"',
    'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"',
    'xmlns:v="urn:schemas-microsoft-com:vml"',
    'xmlns:o="urn:schemas-microsoft-com:office:office"',
])
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def drawing(rid_attr, number):
    return f"""<w:p><w:r><w:drawing><wp:inline><wp:extent cx="914400" cy="914400"/>
<wp:docPr id="{number}" name="Picture {number}"/>
<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">
<pic:pic><pic:nvPicPr><pic:cNvPr id="{number}" name="linked{number}.png"/><pic:cNvPicPr/></pic:nvPicPr>
<pic:blipFill><a:blip {rid_attr}/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>
<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="914400" cy="914400"/></a:xfrm><a:prstGeom prst="rect"/></pic:spPr>
</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>"""


def field(instruction, shown):
    return (f'<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> {instruction} </w:instrText></w:r>'
            f'<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>{shown}</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>')


def make_linked_docx(path, base):
    links = {
        "rIdLinkedImage": ("image", base + "docx/linked-image.png"),
        "rIdEmbedExternal": ("image", base + "docx/embed-external.png"),
        "rIdVmlImage": ("image", base + "docx/vml-image.png"),
        "rIdOleLink": ("oleObject", base + "docx/linked-object.xlsx"),
        "rIdSubDocument": ("subDocument", base + "docx/subdocument.docx"),
        "rIdAltChunk": ("aFChunk", base + "docx/altchunk.html"),
        "rIdHyperlink": ("hyperlink", base + "docx/hyperlink.html"),
        "rIdHeaderImage": ("image", base + "docx/header-image.png"),
    }
    body = "".join([
        "<w:p><w:r><w:t>Linked content of every kind</w:t></w:r></w:p>",
        "<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4500\"/><w:gridCol w:w=\"4500\"/></w:tblGrid>"
        "<w:tr><w:tc><w:p><w:r><w:t>R1C1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>R1C2</w:t></w:r></w:p></w:tc></w:tr></w:tbl>",
        drawing('r:link="rIdLinkedImage"', 1),
        drawing('r:embed="rIdEmbedExternal"', 2),
        '<w:p><w:r><w:pict><v:shape id="vml1" style="width:72pt;height:72pt" type="#_x0000_t75">'
        '<v:imagedata r:id="rIdVmlImage" o:title="vml"/></v:shape></w:pict></w:r></w:p>',
        '<w:p><w:r><w:object w:dxaOrig="1440" w:dyaOrig="1440"><v:shape id="ole1" style="width:72pt;height:72pt" type="#_x0000_t75">'
        '<v:imagedata r:id="rIdVmlImage" o:title=""/></v:shape>'
        '<o:OLEObject Type="Link" ProgID="Excel.Sheet.12" ShapeID="ole1" DrawAspect="Content" r:id="rIdOleLink" UpdateMode="Always">'
        '<o:LinkType>EnhancedMetaFile</o:LinkType><o:LockedField>false</o:LockedField></o:OLEObject></w:object></w:r></w:p>',
        '<w:p><w:subDoc r:id="rIdSubDocument"/></w:p>',
        '<w:altChunk r:id="rIdAltChunk"/>',
        '<w:p><w:hyperlink r:id="rIdHyperlink"><w:r><w:t>a hyperlink</w:t></w:r></w:hyperlink></w:p>',
        field(f'INCLUDEPICTURE "{base}docx/includepicture.png" \\d', "picture"),
        field(f'INCLUDEPICTURE "{base}docx/includepicture-stored.png"', "picture"),
        field(f'INCLUDETEXT "{base}docx/includetext.docx"', "text"),
        field(f'LINK Excel.Sheet.12 "{base}docx/link-field.xlsx" "Sheet1!R1C1" \\a \\p', "link"),
        field(f'HYPERLINK "{base}docx/hyperlink-field.html"', "hyperlink field"),
        field(f'DDEAUTO Excel "{base}docx/dde.xlsx" "R1C1"', "dde"),
        '<w:sectPr><w:headerReference w:type="default" r:id="rIdHeader"/><w:pgSz w:w="11906" w:h="16838"/>'
        '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr>',
    ])
    document = f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document {NS}><w:body>{body}</w:body></w:document>'
    header = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:hdr {NS}>'
              + drawing('r:link="rIdHeaderImage"', 3) + "</w:hdr>")
    rels = "".join(
        f'<Relationship Id="{rid}" Type="{REL}/{kind}" Target="{target}" TargetMode="External"/>'
        for rid, (kind, target) in links.items() if rid != "rIdHeaderImage")
    rels += f'<Relationship Id="rIdHeader" Type="{REL}/header" Target="header1.xml"/>'
    rels += f'<Relationship Id="rIdSettings" Type="{REL}/settings" Target="settings.xml"/>'
    header_rels = (f'<Relationship Id="rIdHeaderImage" Type="{REL}/image" Target="{links["rIdHeaderImage"][1]}" '
                   'TargetMode="External"/>')
    settings = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:settings {W} {R}>'
                '<w:attachedTemplate r:id="rIdTemplate"/><w:linkStyles/></w:settings>')
    settings_rels = (f'<Relationship Id="rIdTemplate" Type="{REL}/attachedTemplate" '
                     f'Target="{base}docx/attached-template.dotx" TargetMode="External"/>')
    # An embedded font whose target is external makes the office refuse the whole document.

    def relationships(inner):
        return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' + inner + "</Relationships>")

    types = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
             '<Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/>'
             '<Override PartName="/word/settings.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/>'
             "</Types>")
    root_rels = relationships(f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="word/document.xml"/>')
    write_zip(path, [
        ("[Content_Types].xml", types),
        ("_rels/.rels", root_rels),
        ("word/document.xml", document),
        ("word/_rels/document.xml.rels", relationships(rels)),
        ("word/header1.xml", header),
        ("word/_rels/header1.xml.rels", relationships(header_rels)),
        ("word/settings.xml", settings),
        ("word/_rels/settings.xml.rels", relationships(settings_rels)),
    ])


# ---------------------------------------------------------------- .odt

ODF_NS = " ".join([
    'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"',
    'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"',
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"',
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"',
    'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"',
    'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"',
    'xmlns:xlink="http://www.w3.org/1999/xlink"',
    'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"',
    'xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0"',
    'xmlns:dc="http://purl.org/dc/elements/1.1/"',
    'office:version="1.3"',
])


def linked(href):
    return f'xlink:href="{href}" xlink:type="simple" xlink:show="embed" xlink:actuate="onLoad"'


def frame(name, inner):
    return (f'<text:p><draw:frame draw:name="{name}" text:anchor-type="as-char" svg:width="2cm" svg:height="2cm">'
            f"{inner}</draw:frame></text:p>")


def make_linked_odt(path, base):
    content = f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document-content {ODF_NS}>
<office:font-face-decls><style:font-face style:name="Linked Font" svg:font-family="'Linked Font'">
<svg:font-face-src><svg:font-face-uri {linked(base + "odt/font.ttf")}><svg:font-face-format svg:string="truetype"/></svg:font-face-uri></svg:font-face-src>
</style:font-face></office:font-face-decls>
<office:automatic-styles>
<style:style style:name="Linked" style:family="paragraph"><style:paragraph-properties>
<style:background-image {linked(base + "odt/paragraph-background.png")}/></style:paragraph-properties></style:style>
<text:list-style style:name="ImageBullets"><text:list-level-style-image text:level="1" {linked(base + "odt/bullet.png")}>
<style:list-level-properties fo:width="0.5cm" fo:height="0.5cm"/></text:list-level-style-image></text:list-style>
</office:automatic-styles>
<office:body><office:text>
<text:p>Linked content of every kind</text:p>
<table:table table:name="Table1"><table:table-column table:number-columns-repeated="2"/>
<table:table-row><table:table-cell office:value-type="string"><text:p>R1C1</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>R1C2</text:p></table:table-cell></table:table-row></table:table>
{frame("image", f'<draw:image {linked(base + "odt/linked-image.png")}/>')}
{frame("object", f'<draw:object {linked(base + "odt/linked-object.ods")}/>')}
{frame("ole", f'<draw:object-ole {linked(base + "odt/linked-ole.bin")}/>')}
{frame("floating", f'<draw:floating-frame draw:frame-name="inner" {linked(base + "odt/floating-frame.html")}/>')}
{frame("plugin", f'<draw:plugin draw:mime-type="image/png" {linked(base + "odt/plugin.png")}/>')}
{frame("applet", f'<draw:applet draw:code="Applet.class" draw:may-script="false" {linked(base + "odt/applet/")}/>')}
<text:section text:name="Linked section"><text:section-source {linked(base + "odt/section.odt")} text:filter-name="writer8"/>
<text:p>section</text:p></text:section>
<text:p text:style-name="Linked">a paragraph with a linked background</text:p>
<text:list text:style-name="ImageBullets"><text:list-item><text:p>an image bullet</text:p></text:list-item></text:list>
<text:p><text:a xlink:type="simple" xlink:href="{base}odt/hyperlink.html">a hyperlink</text:a></text:p>
</office:text></office:body></office:document-content>"""
    styles = f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document-styles {ODF_NS}>
<office:styles><draw:fill-image draw:name="LinkedFill" {linked(base + "odt/fill.png")}/></office:styles>
<office:automatic-styles><style:page-layout style:name="Page"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm">
<style:background-image {linked(base + "odt/page-background.png")}/></style:page-layout-properties></style:page-layout></office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="Page"/></office:master-styles>
</office:document-styles>"""
    meta = f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document-meta {ODF_NS}><office:meta>
<meta:template xlink:type="simple" xlink:actuate="onRequest" xlink:href="{base}odt/template.ott" xlink:title="Linked template"/>
<meta:auto-reload xlink:type="simple" xlink:href="{base}odt/auto-reload.odt" meta:delay="PT0S"/>
</office:meta></office:document-meta>"""
    manifest = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">
<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.text"/>
<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>
<manifest:file-entry manifest:full-path="meta.xml" manifest:media-type="text/xml"/>
</manifest:manifest>"""
    write_zip(path, [
        ("content.xml", content),
        ("styles.xml", styles),
        ("meta.xml", meta),
        ("META-INF/manifest.xml", manifest),
    ], stored_first=("mimetype", "application/vnd.oasis.opendocument.text"))


def main(args):
    if len(args) != 2:
        print("usage: make-documents.py --linked BASE_URL OUTDIR", file=sys.stderr)
        return 2
    base, outdir = args[0].rstrip("/") + "/", Path(args[1])
    outdir.mkdir(parents=True, exist_ok=True)
    make_linked_docx(outdir / "linked.docx", base)
    make_linked_odt(outdir / "linked.odt", base)
    return 0
