// Checks a modern catalog (the pages of `--set PageStyle=1`) as a reader's browser shows it, in
// headless Chromium:
// - at 400 px (a phone, high-density) and at 1280 px: no horizontal scroll, every thumbnail inside
//   its cell and centred, every link, picture, style sheet and srcset entry reaching a file;
// - the 2x thumbnail of every cell is twice the size of the 1x one;
// - every picture page's photo (the picture's screen-size copy) fits a 400x800 and a 1280x800
//   window, never beyond its own size, and the page links the original;
// - previous/next (links and arrow keys) walk every picture in catalog order and stop at the ends;
// - axe-core finds no serious or critical violation on the catalog pages and picture pages, in
//   light and dark mode.
// Every fault found is listed; the exit status is 1 when there is one.
//
// usage: node check-catalog.mjs CATALOG_FOLDER   (the folder that holds index.html and the pictures)
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { startChromium } from './chromium.mjs';

const require = createRequire(import.meta.url);
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const folder = path.resolve(process.argv[2] ?? '');
if (!process.argv[2] || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('usage: node check-catalog.mjs CATALOG_FOLDER (a folder with index.html)');
    process.exit(2);
}

// What make-catalog.sh asked for.
const perPage = 5 * 2;
const title = '春の旅 & 写真 "2026"';
const pictures = fs.readdirSync(folder).filter((name) => /\.jpe?g$/i.test(name)).sort();
const pageCount = Math.ceil(pictures.length / perPage);

const widths = [
    { name: '400 px', viewport: { width: 400, height: 800, deviceScaleFactor: 2 } },
    { name: '1280 px', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } },
];
const phone = { width: 400, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const faults = [];
const passed = new Map();
function check(ok, where, what) {
    if (!ok)
        faults.push(`${where}: ${what}`);
    passed.set(what, (passed.get(what) ?? 0) + (ok ? 1 : 0));
    return ok;
}
const shortName = (href) => {
    try {
        return path.relative(folder, fileURLToPath(href)) || '.';
    } catch {
        return href;
    }
};

// A link, picture or srcset entry reaches a file when it is a file: URL (without its fragment)
// of an existing file; mailto: links are not followed.
function reaches(url) {
    const parsed = new URL(url);
    if (parsed.protocol === 'mailto:')
        return true;
    if (parsed.protocol !== 'file:')
        return false;
    parsed.hash = '';
    parsed.search = '';
    const file = fileURLToPath(parsed);
    return fs.existsSync(file) && fs.statSync(file).isFile();
}
const withoutFragment = (url) => {
    const parsed = new URL(url);
    parsed.hash = '';
    return parsed.href;
};

const chromium = await startChromium();
const page = await chromium.browser.newPage();
page.setDefaultTimeout(15000);
let where = '';
page.on('request', (request) => {
    const url = request.url();
    check(url.startsWith('file:') || url.startsWith('data:'), where, `asks the network for ${url}`);
});
// A load cut short by the next navigation is no fault of the page, and axe-core reads the style
// sheets again itself, which file: pages do not allow.
let auditing = false;
page.on('requestfailed', (request) => {
    const error = request.failure()?.errorText;
    if (!auditing && error !== 'net::ERR_ABORTED')
        check(false, where, `cannot load ${shortName(request.url())} (${error})`);
});
page.on('pageerror', (error) => check(false, where, `script error: ${error.message}`));

async function open(url, viewport) {
    where = `${shortName(url)} at ${viewport.width}x${viewport.height}${viewport.isMobile ? ' (phone)' : ''}`;
    await page.setViewport(viewport);
    try {
        await page.goto(url, { waitUntil: 'load' });
        return true;
    } catch (error) {
        return check(false, where, `opens (${error.message})`);
    }
}

// Everything the checks need from the page on show.
function survey() {
    const box = (element) => {
        const r = element.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const srcset = (img) =>
        // Split as HTML splits it, at ASCII blanks only: a no-break space belongs to the URL.
        (img.getAttribute('srcset') ?? '')
            .split(',')
            .map((entry) => entry.replace(/^[\t\n\f\r ]+|[\t\n\f\r ]+$/g, ''))
            .filter((entry) => entry)
            .map((entry) => {
                const [url, descriptor = '1x'] = entry.split(/[\t\n\f\r ]+/);
                return { url: new URL(url, document.baseURI).href, descriptor };
            });
    const nav = document.querySelector('nav.pages');
    const navPart = (name) => {
        const element = nav?.querySelector(`.${name}`);
        return element ? { tag: element.tagName, href: element.href ?? null, rel: element.getAttribute('rel') } : null;
    };
    return {
        doctype: document.doctype?.name ?? null,
        lang: document.documentElement.getAttribute('lang'),
        charset: document.characterSet,
        viewportLine: document.querySelector('meta[name="viewport"]')?.getAttribute('content') ?? null,
        styleSheets: Array.from(document.querySelectorAll('link[rel~="stylesheet"]'), (link) => link.href),
        title: document.title,
        scrollWidth: document.documentElement.scrollWidth,
        innerWidth: window.innerWidth,
        innerHeight: window.innerHeight,
        scale: window.visualViewport?.scale ?? 1,
        links: Array.from(document.querySelectorAll('a[href]'), (a) => a.href),
        images: Array.from(document.images, (img) => ({ src: img.src, srcset: srcset(img) })),
        cells: Array.from(document.querySelectorAll('.cell'), (cell) => {
            const links = cell.querySelectorAll('a');
            const img = cell.querySelector('img');
            const a = links[0];
            return {
                empty: cell.classList.contains('empty'),
                box: box(cell),
                linkCount: links.length,
                href: a?.href ?? null,
                linkWrapsImage: Boolean(a && img && a.contains(img)),
                // As written: a name may begin with a blank or a no-break space.
                linkText: a?.textContent ?? '',
                underlined: a ? getComputedStyle(a).textDecorationLine.includes('underline') : false,
                captionMarkup: a ? Array.from(a.querySelectorAll('*'), (e) => e.tagName).filter((t) => !['IMG', 'SPAN', 'BR', 'WBR', 'DIV', 'P', 'SMALL', 'FIGCAPTION', 'FIGURE'].includes(t)) : [],
                img: img && {
                    box: box(img),
                    alt: img.getAttribute('alt'),
                    width: img.getAttribute('width'),
                    height: img.getAttribute('height'),
                    srcset: srcset(img),
                    loaded: img.complete && img.naturalWidth > 0,
                },
            };
        }),
        nav: nav && {
            label: nav.getAttribute('aria-label') ?? nav.getAttribute('aria-labelledby'),
            first: navPart('first'),
            prev: navPart('prev'),
            next: navPart('next'),
            last: navPart('last'),
            current: Array.from(nav.querySelectorAll('[aria-current="page"]'), (e) => e.textContent.trim()),
            pageLinks: Array.from(nav.querySelectorAll('a[href]:not(.first):not(.prev):not(.next):not(.last)'), (a) => a.href),
        },
        photos: Array.from(document.querySelectorAll('img.photo'), (img) => {
            const fit = getComputedStyle(img).objectFit;
            const r = img.getBoundingClientRect();
            // What is painted: with object-fit contain or scale-down the picture may not fill its box.
            let width = r.width;
            let height = r.height;
            if ((fit === 'contain' || fit === 'scale-down') && img.naturalWidth > 0) {
                const scale = Math.min(r.width / img.naturalWidth, r.height / img.naturalHeight, fit === 'scale-down' ? 1 : Infinity);
                width = img.naturalWidth * scale;
                height = img.naturalHeight * scale;
            }
            return {
                src: img.src,
                loaded: img.complete && img.naturalWidth > 0,
                naturalWidth: img.naturalWidth,
                naturalHeight: img.naturalHeight,
                left: r.left + (r.width - width) / 2,
                top: r.top + (r.height - height) / 2,
                width,
                height,
            };
        }),
        original: document.querySelector('a.original')?.href ?? null,
        pictureNav: Object.fromEntries(['prev', 'next', 'back'].map((name) => {
            const a = document.querySelector(`a.${name}`);
            return [name, a && { href: a.href, rel: a.getAttribute('rel'), box: box(a), text: (a.textContent + (a.getAttribute('aria-label') ?? '')).trim() }];
        })),
    };
}

async function surveyPage() {
    return page.evaluate(survey);
}

// The true pixel size of every srcset entry, loaded on its own (an image picked through a density
// descriptor reports its size divided by the density).
async function pixelSizes(urls) {
    return page.evaluate(async (list) => {
        const sizes = {};
        for (const url of list) {
            const img = new Image();
            img.src = url;
            try {
                await img.decode();
                sizes[url] = [img.naturalWidth, img.naturalHeight];
            } catch {
                sizes[url] = null;
            }
        }
        return sizes;
    }, urls);
}

function checkReachable(info) {
    for (const href of info.links)
        check(reaches(href), where, `link ${decodeURI(href.replace(/^file:\/\//, ''))} reaches an existing file`);
    for (const image of info.images) {
        check(reaches(image.src), where, `picture ${shortName(image.src)} reaches an existing file`);
        for (const entry of image.srcset)
            check(reaches(entry.url), where, `srcset entry ${shortName(entry.url)} ${entry.descriptor} reaches an existing file`);
    }
    for (const sheet of info.styleSheets)
        check(reaches(sheet), where, `style sheet ${shortName(sheet)} reaches an existing file`);
}

const tolerance = 0.5;
const inside = (inner, outer) =>
    inner.left >= outer.left - tolerance && inner.top >= outer.top - tolerance &&
    inner.right <= outer.right + tolerance && inner.bottom <= outer.bottom + tolerance;

// ---- the catalog pages, walked through their "next" links from index.html
const catalogPages = [];
const pictureOrder = []; // picture page URLs in catalog order
const pageOfPicture = new Map();
{
    let url = pathToFileURL(path.join(folder, 'index.html')).href;
    const seen = new Set();
    while (url && !seen.has(url) && catalogPages.length <= pageCount) {
        seen.add(url);
        catalogPages.push(url);
        if (!await open(url, widths[1].viewport))
            break;
        const info = await surveyPage();
        url = info.nav?.next?.tag === 'A' ? withoutFragment(info.nav.next.href) : null;
    }
}
check(catalogPages.length === pageCount, 'catalog',
    `"next" walks ${pageCount} pages for ${pictures.length} pictures at ${perPage} a page (walked ${catalogPages.length})`);

const allCaptions = [];
for (const [index, url] of catalogPages.entries()) {
    const number = index + 1;
    for (const width of widths) {
        if (!await open(url, width.viewport))
            continue;
        const info = await surveyPage();
        checkReachable(info);
        check(info.scrollWidth <= info.innerWidth, where, `no horizontal scroll (scrollWidth ${info.scrollWidth}, window ${info.innerWidth})`);

        const filled = info.cells.filter((cell) => !cell.empty);
        const expected = Math.min(perPage, pictures.length - perPage * index);
        check(filled.length === expected, where, `holds ${expected} thumbnails (found ${filled.length})`);
        for (const cell of info.cells.filter((c) => c.empty))
            check(cell.linkCount === 0, where, 'an empty cell holds no link');

        const rows = new Map(); // thumbnails' vertical centres by the top of their cell
        for (const [i, cell] of filled.entries()) {
            const name = `cell ${i + 1}`;
            if (!check(cell.linkCount === 1 && cell.linkWrapsImage, where, `${name}: one link that wraps the thumbnail`) || !cell.img)
                continue;
            check(inside(cell.img.box, cell.box), where,
                `${name}: thumbnail inside its cell (thumbnail ${JSON.stringify(cell.img.box)}, cell ${JSON.stringify(cell.box)})`);
            const centreX = (cell.img.box.left + cell.img.box.right) / 2;
            check(Math.abs(centreX - (cell.box.left + cell.box.right) / 2) <= 1, where, `${name}: thumbnail centred across its cell`);
            const row = Math.round(cell.box.top);
            rows.set(row, [...(rows.get(row) ?? []), (cell.img.box.top + cell.img.box.bottom) / 2]);
            check(cell.img.loaded, where, `${name}: thumbnail shown`);
            check(cell.img.alt !== null && cell.img.width !== null && cell.img.height !== null, where, `${name}: thumbnail with alt, width and height`);
            const twice = cell.img.srcset.find((entry) => entry.descriptor === '2x');
            if (check(Boolean(twice), where, `${name}: srcset names a 2x thumbnail`) && width.viewport.deviceScaleFactor === 1) {
                const single = cell.img.srcset.find((entry) => entry.descriptor === '1x')?.url
                    ?? info.images.find((image) => image.srcset.some((entry) => entry.url === twice.url))?.src;
                const sizes = await pixelSizes([single, twice.url]);
                const [w1, h1] = sizes[single] ?? [0, 0];
                const [w2, h2] = sizes[twice.url] ?? [0, 0];
                check(w1 === Number(cell.img.width) && h1 === Number(cell.img.height), where,
                    `${name}: 1x thumbnail as big as its width and height (${w1}x${h1} for ${cell.img.width}x${cell.img.height})`);
                check(w2 - 2 * w1 >= 0 && w2 - 2 * w1 <= 1 && h2 - 2 * h1 >= 0 && h2 - 2 * h1 <= 1, where,
                    `${name}: 2x thumbnail twice the 1x one (${w2}x${h2} for ${w1}x${h1})`);
            }
            check(!cell.underlined, where, `${name}: caption not underlined`);
            check(cell.captionMarkup.length === 0, where, `${name}: caption is plain text (found ${cell.captionMarkup.join(', ')})`);
            if (width === widths[1]) {
                allCaptions.push(cell.linkText);
                const target = withoutFragment(cell.href);
                pictureOrder.push(target);
                pageOfPicture.set(target, url);
            }
        }
        for (const centres of rows.values())
            check(Math.max(...centres) - Math.min(...centres) <= 1, where, 'thumbnails of a row centred at one height');

        if (width !== widths[1])
            continue;
        // Once a page: the frame and the navigation.
        check(info.doctype === 'html', where, '<!DOCTYPE html>');
        check(info.lang === 'ja', where, 'lang="ja"');
        check(info.charset === 'UTF-8', where, 'UTF-8');
        check(Boolean(info.viewportLine?.includes('width=device-width')), where, 'a viewport line with width=device-width');
        check(info.styleSheets.length === 1, where, `one style sheet (found ${info.styleSheets.length})`);
        check(info.title.includes(title), where, `title shows ${title} (shows ${info.title})`);
        if (!check(Boolean(info.nav), where, 'nav class="pages"'))
            continue;
        check(Boolean(info.nav.label), where, 'page navigation labelled');
        for (const part of ['first', 'prev', 'next', 'last'])
            check(Boolean(info.nav[part]), where, `navigation shows "${part}"`);
        check(number > 1 || info.nav.prev?.tag !== 'A', where, 'no "prev" link on the first page');
        check(number < pageCount || info.nav.next?.tag !== 'A', where, 'no "next" link on the last page');
        if (info.nav.prev?.tag === 'A') {
            check(info.nav.prev.rel === 'prev', where, '"prev" has rel="prev"');
            check(withoutFragment(info.nav.prev.href) === catalogPages[index - 1], where, '"prev" leads to the page before');
        }
        if (info.nav.next?.tag === 'A')
            check(info.nav.next.rel === 'next', where, '"next" has rel="next"');
        if (info.nav.first?.tag === 'A')
            check(withoutFragment(info.nav.first.href) === catalogPages[0], where, '"first" leads to the first page');
        if (info.nav.last?.tag === 'A')
            check(withoutFragment(info.nav.last.href) === catalogPages.at(-1), where, '"last" leads to the last page');
        check(info.nav.current.length === 1 && info.nav.current[0].includes(String(number)), where,
            `aria-current="page" on page ${number} alone (found ${JSON.stringify(info.nav.current)})`);
        const others = catalogPages.filter((_, i) => i !== index);
        check(others.every((other) => info.nav.pageLinks.map(withoutFragment).includes(other)), where, 'page-number links to every other page');
    }
    // A phone honours the viewport line: the page is laid out at the phone's width, unzoomed.
    if (!await open(url, phone))
        continue;
    const info = await surveyPage();
    check(info.innerWidth === phone.width && info.scale === 1 && info.scrollWidth <= info.innerWidth, where,
        `laid out at the phone's width (window ${info.innerWidth}, scale ${info.scale}, scrollWidth ${info.scrollWidth})`);
}
check(pictureOrder.length === pictures.length, 'catalog', `links to ${pictures.length} picture pages (found ${pictureOrder.length})`);
for (const name of pictures)
    check(allCaptions.filter((caption) => caption.includes(name)).length === 1, 'catalog', `one caption shows the name ${name}`);

// ---- the picture pages
const photos = new Set();
const pictureLinks = new Map();
for (const url of pictureOrder) {
    for (const viewport of [{ width: 400, height: 800 }, { width: 1280, height: 800 }]) {
        if (!await open(url, viewport))
            continue;
        const info = await surveyPage();
        checkReachable(info);
        check(info.scrollWidth <= info.innerWidth, where, `no horizontal scroll (scrollWidth ${info.scrollWidth}, window ${info.innerWidth})`);
        if (!check(info.photos.length === 1, where, `one img class="photo" (found ${info.photos.length})`))
            continue;
        const photo = info.photos[0];
        // A screen-size copy stands for its picture, which the page links for download.
        const copy = /@screen\.jpg$/.test(photo.src);
        if (copy) {
            check(Boolean(info.original), where, 'the copy\'s page links the original');
            check(Math.max(photo.naturalWidth, photo.naturalHeight) <= 2048, where,
                `the copy is no larger than 2048 (${photo.naturalWidth}x${photo.naturalHeight})`);
        }
        photos.add(copy && info.original ? info.original : photo.src);
        check(photo.loaded, where, 'photo shown');
        check(photo.left >= -tolerance && photo.top >= -tolerance && photo.left + photo.width <= info.innerWidth + tolerance &&
            photo.top + photo.height <= info.innerHeight + tolerance, where,
            `photo fits the window (${Math.round(photo.width)}x${Math.round(photo.height)} at ${Math.round(photo.left)},${Math.round(photo.top)})`);
        check(photo.width <= photo.naturalWidth + tolerance && photo.height <= photo.naturalHeight + tolerance, where,
            `photo never beyond its own size (${Math.round(photo.width)}x${Math.round(photo.height)} of ${photo.naturalWidth}x${photo.naturalHeight})`);
        check(Math.abs(photo.width * photo.naturalHeight - photo.height * photo.naturalWidth) <= Math.max(photo.naturalWidth, photo.naturalHeight), where,
            'photo keeps its shape');
        const back = info.pictureNav.back;
        if (check(Boolean(back), where, 'a class="back"')) {
            check(withoutFragment(back.href) === pageOfPicture.get(url), where, `"back" leads to the catalog page holding the picture (${shortName(back.href)})`);
            check(back.box.left >= 0 && back.box.right <= info.innerWidth && back.box.top >= 0 && back.box.bottom <= info.innerHeight, where,
                '"back" in the window without scrolling');
            check(back.text.length > 0, where, '"back" labelled');
        }
        for (const name of ['prev', 'next'])
            if (info.pictureNav[name])
                check(info.pictureNav[name].rel === name && info.pictureNav[name].text.length > 0, where, `"${name}" has rel="${name}" and a label`);
        pictureLinks.set(url, { prev: info.pictureNav.prev?.href ?? null, next: info.pictureNav.next?.href ?? null });
    }
}
check([...photos].every((src) => pictures.includes(path.basename(fileURLToPath(src)))) && photos.size === pictures.length,
    'picture pages', `show each of the ${pictures.length} pictures once (found ${photos.size})`);

// Previous/next, clicked: every picture in catalog order, and nothing beyond either end.
async function walk(direction, start) {
    const visited = [start];
    if (!await open(start, { width: 1280, height: 800 }))
        return visited;
    while (visited.length <= pictureOrder.length) {
        const link = await page.$(`a.${direction}`);
        if (!link)
            break;
        try {
            await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), link.click()]);
        } catch (error) {
            check(false, where, `"${direction}" opens (${error.message})`);
            break;
        }
        visited.push(withoutFragment(page.url()));
        where = `${shortName(page.url())} (walking "${direction}")`;
    }
    return visited;
}
if (pictureOrder.length > 0) {
    const forward = await walk('next', pictureOrder[0]);
    check(JSON.stringify(forward) === JSON.stringify(pictureOrder), 'picture pages',
        `"next" from the first picture walks every picture in order (walked ${forward.map(shortName).join(' | ')})`);
    const backward = await walk('prev', pictureOrder.at(-1));
    check(JSON.stringify(backward) === JSON.stringify([...pictureOrder].reverse()), 'picture pages',
        `"prev" from the last picture walks every picture in reverse order (walked ${backward.map(shortName).join(' | ')})`);
    check(pictureLinks.get(pictureOrder[0])?.prev === null, 'picture pages', 'no "prev" link on the first picture');
    check(pictureLinks.get(pictureOrder.at(-1))?.next === null, 'picture pages', 'no "next" link on the last picture');

    // The arrow keys do what the links do, and nothing at the ends.
    async function press(url, key, inField = false) {
        if (!await open(url, { width: 1280, height: 800 }))
            return null;
        if (inField) {
            // A template page may hold a field: a key typed into it moves the caret, not the page.
            await page.evaluate(() => {
                const field = document.body.appendChild(document.createElement('input'));
                field.value = 'text';
                field.focus();
            });
        }
        const navigation = page.waitForNavigation({ waitUntil: 'load', timeout: 2000 }).then(() => true, () => false);
        await page.keyboard.press(key);
        const moved = await navigation;
        return moved ? withoutFragment(page.url()) : url;
    }
    const i = Math.min(1, pictureOrder.length - 1);
    const middle = pictureOrder[i];
    check(await press(middle, 'ArrowRight') === (pictureOrder[i + 1] ?? middle), shortName(middle), 'ArrowRight opens the next picture');
    check(await press(middle, 'ArrowLeft') === (pictureOrder[i - 1] ?? middle), shortName(middle), 'ArrowLeft opens the previous picture');
    check(await press(pictureOrder[0], 'ArrowLeft') === pictureOrder[0], shortName(pictureOrder[0]), 'ArrowLeft stays on the first picture');
    check(await press(pictureOrder.at(-1), 'ArrowRight') === pictureOrder.at(-1), shortName(pictureOrder.at(-1)), 'ArrowRight stays on the last picture');
    check(await press(middle, 'ArrowRight', true) === middle, shortName(middle), 'ArrowRight typed into a field stays in the field');
}

// ---- axe-core on every catalog page and two picture pages (the first and the panorama's), in
// light and dark mode, at both widths
const panorama = pictureOrder.find((url, i) => allCaptions[i]?.includes('panorama'));
const axePages = [...catalogPages, pictureOrder[0], panorama].filter(Boolean);
const axeFindings = [];
for (const url of axePages) {
    for (const scheme of ['light', 'dark']) {
        for (const width of widths) {
            await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
            if (!await open(url, { ...width.viewport, deviceScaleFactor: 1 }))
                continue;
            auditing = true;
            await page.evaluate(axeSource);
            const result = await page.evaluate(async () => {
                const r = await window.axe.run(document, { resultTypes: ['violations'] });
                return r.violations.map((v) => ({ id: v.id, impact: v.impact, help: v.help, nodes: v.nodes.map((n) => n.target.join(' ')) }));
            });
            auditing = false;
            for (const violation of result) {
                const line = `${shortName(url)} (${scheme}, ${width.name}): ${violation.impact} ${violation.id}: ${violation.help} [${violation.nodes.slice(0, 5).join('; ')}${violation.nodes.length > 5 ? `; ... ${violation.nodes.length} in all` : ''}]`;
                axeFindings.push(line);
                check(!['serious', 'critical'].includes(violation.impact), line, 'no serious or critical axe violation');
            }
            passed.set('axe runs', (passed.get('axe runs') ?? 0) + 1);
        }
    }
}
await page.emulateMediaFeatures([]);
await chromium.close();

console.log(`Catalog: ${catalogPages.length} pages, ${pictureOrder.length} picture pages, ${pictures.length} pictures in ${folder}`);
console.log(`axe-core ${JSON.parse(fs.readFileSync(require.resolve('axe-core/package.json'), 'utf8')).version}: ${passed.get('axe runs') ?? 0} runs, ${axeFindings.length} violations`);
for (const line of axeFindings)
    console.log(`  axe: ${line}`);
console.log(`${[...passed.values()].reduce((a, b) => a + b, 0)} checks passed, ${faults.length} failed`);
if (faults.length > 0) {
    console.log('Failed:');
    for (const fault of faults)
        console.log(`  ${fault}`);
    process.exit(1);
}
console.log('All checks passed.');
