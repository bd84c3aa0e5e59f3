// Runs every *.test.mjs of this folder, two files at a time (each file starts
// a browser of its own; they mostly wait for frames), and reports in TAP.
//
// The files start longest first. Node's own `--test` starts them in the
// order of their names, which left the longest file (tabs, about 90 s) to
// start last, alone for its last minute and a half; started longest first,
// the two lanes end within a few seconds of each other (about 230 s instead
// of 267 s for all of them on two cores). A file not named in `longestFirst`
// starts before those that are, so that a new file is never left to the end.
// Exits with 1 when a test fails.
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { run } from 'node:test';
import { tap } from 'node:test/reporters';

const here = path.dirname(fileURLToPath(import.meta.url));
// Measured durations of each file alone, in seconds, in a run of the whole
// test command: scores 96, game 95, tabs 89, site 55, keys 52, daily 44,
// language 18.
const longestFirst = ['scores', 'game', 'tabs', 'site', 'keys', 'daily', 'language'];

const rank = (file) => {
  const i = longestFirst.indexOf(file.replace(/\.test\.mjs$/, ''));
  return i < 0 ? -1 : i;
};
const files = readdirSync(here)
  .filter((f) => f.endsWith('.test.mjs'))
  .sort((a, b) => rank(a) - rank(b) || a.localeCompare(b))
  .map((f) => path.join(here, f));

const stream = run({ files, concurrency: 2 });
stream.on('test:fail', () => { process.exitCode = 1; });
stream.compose(tap).pipe(process.stdout);
