#!/usr/bin/env python3
# Writes the page's shell with the README's table of keys in it, so that the page and the README never disagree, and
# a link to each level packed with the page.
import html
import os
import sys

MARK = "<!-- keys from the README -->"
LEVELS_MARK = "<!-- levels packed with the page -->"
# The level the programs play when none is named comes first.
BUILT_IN_LEVEL = "dungeon"
# The keys and what they do in the page where they differ from the desktop, by the README's keys; None leaves the
# row out.
PAGE_ROWS = {
    "Escape": ("Escape", "end the walk (a key or a click starts it again); in fullscreen, leave fullscreen"),
    # The page has no folder to save screenshots in.
    "F12": None,
    # The page's list is a legend beside the picture, where every key must be in view; the README has the map's and the
    # pause's detail.
    "M": ("M", "show or hide the map of the tiles you have seen"),
    "P": ("P", "pause: the walk, the fireball, the flames and the flicker stand still until P again"),
    # The page has no window edges to drag, and both keys act when they go down.
    "F11, or Alt+Enter (acts when Enter goes down)":
        ("F11 / Alt+Enter", "switch between the page and the full screen, as the Fullscreen button does"),
}


def key_rows(readme):
    """The (keys, action) rows of the table under the README's "## Keys" heading."""
    lines = readme.splitlines()
    start = lines.index("## Keys")
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if not line.startswith("|") or cells[0] in ("Key", "") or set(cells[0]) <= set("-"):
            continue
        rows.append((cells[0], cells[1]))
    if not rows:
        raise SystemExit("README.md: no table of keys under '## Keys'")
    return rows


def table(rows):
    # A row of the README that changed its keys would otherwise show the desktop's words in the page.
    unmatched = set(PAGE_ROWS) - {keys for keys, _ in rows}
    if unmatched:
        raise SystemExit("README.md: the table of keys has no row for %s" % ", ".join(sorted(unmatched)))
    out = []
    for keys, action in rows:
        page_row = PAGE_ROWS.get(keys, (keys, action))
        if page_row is None:
            continue
        keys, action = page_row
        kbd = " / ".join("<kbd>%s</kbd>" % html.escape(key.strip().strip("`")) for key in keys.split(" / "))
        out.append("<tr><td>%s</td><td>%s</td></tr>" % (kbd, html.escape(action)))
    return "\n".join(out)


def level_links(folder):
    """A link for each level file in the folder, by the name ?level= takes, with its opening comment as its title."""
    names = sorted(name[:-4] for name in os.listdir(folder) if name.endswith(".lua"))
    names.sort(key=lambda name: name != BUILT_IN_LEVEL)
    if not names:
        raise SystemExit("%s: no levels" % folder)
    links = []
    for name in names:
        with open(os.path.join(folder, name + ".lua"), encoding="utf-8") as f:
            first = f.readline().strip()
        about = first[2:].strip() if first.startswith("--") else ""
        links.append('<a href="?level=%s" title="%s">%s</a>' % (html.escape(name), html.escape(about), html.escape(name)))
    return "\n".join(links)


def main():
    shell_path, readme_path, levels_folder, out_path = sys.argv[1:5]
    with open(shell_path, encoding="utf-8") as f:
        shell = f.read()
    with open(readme_path, encoding="utf-8") as f:
        rows = key_rows(f.read())
    for mark in (MARK, LEVELS_MARK):
        if shell.count(mark) != 1:
            raise SystemExit("%s: needs the line %s once" % (shell_path, mark))
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(shell.replace(MARK, table(rows)).replace(LEVELS_MARK, level_links(levels_folder)))


if __name__ == "__main__":
    main()
