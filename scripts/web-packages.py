#!/usr/bin/env python3
# Splits the generated data folder into the web version's packages, so that
# a page downloads only the art its canvas needs:
#   common  what every size needs: sounds, and files without art-scale
#           variants;
#   1, 2, 4 the art of each scale that the first frame draws (the loading
#           screen's logo, and the font), which the game reads as it starts;
#   loading-1, loading-2, loading-4
#           the rest of each scale's art but what follows, which the game's
#           loader reads one file per update behind the loading screen:
#           fetched once the first frame is up, the loader waiting for it;
#   later-1, later-2, later-4
#           art of each scale that the game reads only when a screen first
#           draws it (game/assets.cpp, p_LoadImgWhenDrawn): fetched after the
#           first frame, so that it never delays the game's start.
# (The game loads NAME.png at art scale 1, NAME-hd.png at 2 or NAME-hd2.png
# at 4, and any table beside an image follows the image's name.)
#   web-packages.py DATA_FOLDER STAGING_FOLDER
# Each package becomes STAGING_FOLDER/<package>/, holding its files at their
# places in the data folder (hard links where the file system allows).
import os
import shutil
import sys


# Images the game reads as it starts (game/assets.cpp: the logo in p_Reload,
# the font while the loader waits for the rest), and those it reads only when
# first drawn (p_LoadImgWhenDrawn); names without the scale suffix.
FIRST = ('NembLogo', 'editundo')
LATER = ('BadgesA', 'Testcard_Circle', 'dpad')


# The art scale of the file at `rel` (relative to the data folder), among the
# file names of its folder: '1', '2', '4', or None for a file every scale
# uses.
def scale_of(rel, names):
    stem = os.path.basename(rel).split('.', 1)[0]
    if stem.endswith('-hd2'):
        return '4'
    if stem.endswith('-hd'):
        return '2'
    if any(n.startswith(stem + '-hd.') for n in names):
        return '1'
    return None


def package_of(rel, names):
    scale = scale_of(rel, names)
    if scale is None:
        return 'common'
    stem = os.path.basename(rel).split('.', 1)[0]
    base = stem[:-4] if stem.endswith('-hd2') else stem[:-3] if stem.endswith('-hd') else stem
    if base in FIRST:
        return scale
    return ('later-' if base in LATER else 'loading-') + scale


PACKAGES = ('common', '1', '2', '4', 'loading-1', 'loading-2', 'loading-4', 'later-1', 'later-2', 'later-4')


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: web-packages.py DATA_FOLDER STAGING_FOLDER')
    src, dst = sys.argv[1], sys.argv[2]
    if os.path.exists(dst):
        shutil.rmtree(dst)
    for p in PACKAGES:
        os.makedirs(os.path.join(dst, p))
    for root, _, files in os.walk(src):
        for name in files:
            if name.startswith('.'):
                continue  # the generator's stamp
            rel = os.path.relpath(os.path.join(root, name), src)
            target = os.path.join(dst, package_of(rel, files), rel)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            try:
                os.link(os.path.join(root, name), target)
            except OSError:
                shutil.copy2(os.path.join(root, name), target)


if __name__ == '__main__':
    main()
