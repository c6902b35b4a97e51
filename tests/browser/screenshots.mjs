// Takes the manual's pictures of a modern catalog in headless Chromium: the first catalog page at a
// phone's width (400 px) and at a desktop's (1280 px), and one picture page.
//
// usage: node screenshots.mjs CATALOG_FOLDER PICTURE_PAGE OUT_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { startChromium } from './chromium.mjs';

const [folder, picturePage, out] = process.argv.slice(2);
if (!out || !fs.existsSync(path.join(folder, 'index.html')) || !fs.existsSync(path.join(folder, picturePage))) {
    console.error('usage: node screenshots.mjs CATALOG_FOLDER PICTURE_PAGE OUT_FOLDER');
    process.exit(2);
}
const shots = [
    { file: 'catalog-modern-400.png', page: 'index.html', viewport: { width: 400, height: 800, isMobile: true, hasTouch: true } },
    { file: 'catalog-modern-1280.png', page: 'index.html', viewport: { width: 1280, height: 800 } },
    { file: 'picturepage-modern.png', page: picturePage, viewport: { width: 1280, height: 800 } },
];

const chromium = await startChromium();
try {
    const page = await chromium.browser.newPage();
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    for (const shot of shots) {
        await page.setViewport({ deviceScaleFactor: 1, ...shot.viewport });
        await page.goto(pathToFileURL(path.join(folder, shot.page)).href, { waitUntil: 'load' });
        await page.screenshot({ path: path.join(out, shot.file) });
        console.log(`${shot.file}: ${shot.page} at ${shot.viewport.width}x${shot.viewport.height}`);
    }
} finally {
    await chromium.close();
}
