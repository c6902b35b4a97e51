// Checks a catalog tree (the pages of `--recursive`) as a reader's browser follows it, in headless
// Chromium: from the root's first page, every link, picture and srcset entry of every page reached
// reaches a file; every page of the tree and every picture of its folders is reached that way, and
// nothing of a hidden folder or a linked one; the album pages have a labelled breadcrumb, covers
// with a text, no horizontal scroll at 400 px, and (modern style) no serious or critical axe-core
// violation. Every fault found is listed; the exit status is 1 when there is one.
//
// usage: node check-tree.mjs TREE_ROOT
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { startChromium } from './chromium.mjs';

const require = createRequire(import.meta.url);
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const root = path.resolve(process.argv[2] ?? '');
if (!process.argv[2] || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node check-tree.mjs TREE_ROOT (a folder with index.html)');
    process.exit(2);
}

const faults = [];
let passed = 0;
function check(ok, where, what) {
    if (!ok)
        faults.push(`${where}: ${what}`);
    else
        ++passed;
    return ok;
}
const shortName = (url) => {
    try {
        return path.relative(root, fileURLToPath(url)) || '.';
    } catch {
        return url;
    }
};
function fileOf(url) {
    const parsed = new URL(url);
    if (parsed.protocol !== 'file:')
        return null;
    parsed.hash = '';
    parsed.search = '';
    return fileURLToPath(parsed);
}

// The files the tree must show: its pages and its folders' pictures, hidden folders and links left out.
const pagesThere = [];
const picturesThere = [];
(function walk(folder) {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
        if (entry.name.startsWith('.') || entry.isSymbolicLink())
            continue;
        const full = path.join(folder, entry.name);
        if (entry.isDirectory())
            walk(full);
        else if (entry.name.endsWith('.html'))
            pagesThere.push(full);
        else if (/\.jpe?g$/i.test(entry.name) && !entry.name.startsWith('_'))
            picturesThere.push(full);
    }
})(root);

const chromium = await startChromium();
const page = await chromium.browser.newPage();
page.setDefaultTimeout(15000);
let where = '';
page.on('request', (request) => {
    const url = request.url();
    check(url.startsWith('file:') || url.startsWith('data:'), where, `asks the network for ${url}`);
});
page.on('pageerror', (error) => check(false, where, `script error: ${error.message}`));

const reached = new Set();
const albumPages = [];
const pending = [path.join(root, 'index.html')];
reached.add(pending[0]);
while (pending.length > 0) {
    const file = pending.shift();
    const url = pathToFileURL(file).href;
    where = shortName(url);
    await page.setViewport({ width: 1280, height: 800 });
    try {
        await page.goto(url, { waitUntil: 'load' });
    } catch (error) {
        check(false, where, `opens (${error.message})`);
        continue;
    }
    const info = await page.evaluate(() => ({
        links: Array.from(document.querySelectorAll('a[href]'), (a) => a.href),
        images: Array.from(document.images, (img) => img.src),
        srcset: Array.from(document.images, (img) =>
            (img.getAttribute('srcset') ?? '').split(',').map((e) => e.trim().split(/[\t\n\f\r ]+/)[0]).filter((e) => e)
                .map((e) => new URL(e, document.baseURI).href)).flat(),
        albums: document.documentElement.innerHTML.includes('<!-- orvinet albums -->'),
        breadcrumbLabel: document.querySelector('nav.breadcrumb')?.getAttribute('aria-label') ?? null,
        hasBreadcrumb: document.querySelector('nav.breadcrumb') !== null,
        covers: Array.from(document.querySelectorAll('ul.albums img'), (img) => ({ alt: img.getAttribute('alt'), loaded: img.complete && img.naturalWidth > 0 })),
    }));
    for (const link of [...info.links, ...info.images, ...info.srcset]) {
        const target = fileOf(link);
        if (target === null) {
            check(link.startsWith('mailto:'), where, `links to ${link} only within the tree`);
            continue;
        }
        if (!check(fs.existsSync(target) && fs.statSync(target).isFile(), where, `${decodeURI(link)} reaches an existing file`))
            continue;
        check(!path.relative(root, target).startsWith('..'), where, `${shortName(link)} stays in the tree`);
        if (!reached.has(target)) {
            reached.add(target);
            if (target.endsWith('.html'))
                pending.push(target);
        }
    }
    if (info.hasBreadcrumb)
        check(Boolean(info.breadcrumbLabel), where, 'the breadcrumb is a labelled navigation');
    for (const cover of info.covers) {
        check(Boolean(cover.alt), where, 'an album cover has a text');
        check(cover.loaded, where, 'an album cover loads');
    }
    if (info.albums)
        albumPages.push(url);
}
for (const file of pagesThere)
    check(reached.has(file), path.relative(root, file), 'is reached from the root\'s first page');
for (const file of picturesThere)
    check(reached.has(file), path.relative(root, file), 'is reached from the root\'s first page');
for (const file of reached)
    check(!/\/\.|\/linked\//.test(path.relative(root, file)), path.relative(root, file), 'is no file of a folder the tree does not enter');
check(albumPages.length >= 3, 'tree', `album blocks on the root, the folder of folders and those below (${albumPages.length})`);

// The album pages at a phone's width, and modern ones through axe-core.
for (const url of albumPages) {
    where = `${shortName(url)} at 400 px`;
    await page.setViewport({ width: 400, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.goto(url, { waitUntil: 'load' });
    const scroll = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    check(scroll[0] <= scroll[1], where, `no horizontal scroll (${scroll[0]} > ${scroll[1]})`);
    const modern = await page.evaluate(() => document.doctype?.name === 'html');
    if (!modern)
        continue;
    await page.evaluate(axeSource);
    const violations = await page.evaluate(async () =>
        (await window.axe.run(document, { resultTypes: ['violations'] })).violations.map((v) => `${v.impact} ${v.id}: ${v.help}`));
    for (const violation of violations)
        check(!/^(serious|critical)/.test(violation), where, `no serious or critical axe violation (${violation})`);
}
await chromium.close();

console.log(`Tree: ${reached.size} files reached, ${pagesThere.length} pages and ${picturesThere.length} pictures there, ${albumPages.length} pages with albums in ${root}`);
console.log(`${passed} checks passed, ${faults.length} failed`);
if (faults.length > 0) {
    console.log('Failed:');
    for (const fault of faults)
        console.log(`  ${fault}`);
    process.exit(1);
}
console.log('All checks passed.');
